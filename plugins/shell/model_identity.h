#pragma once

#include <QString>
#include <QStringList>

struct DeviceFilePages;
struct RadioModel;

// Who a model plug-in is, in one record: the texts the host and the About
// box show, where the model's objects and files lie, how many radios it has,
// the named differences between models of one family, and how long its
// devices may take. Every model and variant fills one (a variant starts from
// its family's record and changes what differs); the description
// (PluginModelDescription::identity) and the family's code read it, never
// the model text, so that a new model of a family is a record, not an edit
// of the family's pages.
struct ModelIdentity
{
    // The capability record (PlugGetModuleCaps): the model text the host
    // matches devices against (also the plug-in window's title), the
    // module's description, its bands ("11a,11b/g"), the sysObjectID its
    // devices report, and the capability numbers and flags.
    const char *modelName = "";
    const char *moduleText = "";
    const char *bands = "";
    const char *sysObjectId = "";
    int capability1 = 0;
    int capability2 = 0;
    int capabilityFlags = 0;
    // The About box's version and release.
    const char *versionText = "";
    const char *releaseText = "";

    // The private MIB every object of the model lies under.
    const char *mibRoot = "";
    // The model's folder beside the plug-in ("errMSg" message files, "res",
    // "SNTPFile.RD"); null: the model text.
    const char *modelFolder = nullptr;
    // The radios the model has (one per band of `bands`): their values are
    // read, shown and written, and the host's counters report them.
    int radios = 1;

    // Every page's Refresh (and most applies) first asks the device for its
    // sysDescr; nothing else goes to a device that does not answer it.
    bool pagesTestConnection = true;
    // The values the rogue survey's start writes: BSS kinds, bands,
    // securities, refresh.
    QStringList rogueStartValues;

    // How long (hundredths of a second) the device may take to fetch, save,
    // put or apply a file before it answers: the Firmware and SSL page's
    // commands, and the Configuration File page's.
    int fileCommandTimeout = 20000;
    int configFileCommandTimeout = 20000;
    // The long waits, in milliseconds: the System page's restart and factory
    // default (the window stays disabled this long), the delay of the
    // restart write inside it, the reboot after a firmware or
    // configuration-file update, and the View Log page's wait for the log.
    // Test builds start from a model's record and cut these short.
    int restartWaitMs = 30000;
    int restartWriteDelayMs = 2000;
    int updateRebootWaitMs = 30000;
    int logWaitMs = 15000;
    // The reboot after a configuration-file update, when it differs from
    // the firmware's (0: the same).
    int configRebootWaitMs = 0;

    // Single-band builds of a dual-band family: what a build with one
    // 802.11b/g radio does otherwise, named so that no code compares model
    // texts. The defaults are the dual-band model's.
    // A dual-band model's first radio is its 802.11a radio (a one-radio
    // model's radio is always its 802.11g radio).
    bool firstRadioIs11a = false;
    // The configuration file's key prefix of radio 1 (instance .1); a second
    // radio is always "80211g_". Its MAC access-list keys follow it.
    const char *configFileRadio1Prefix = "80211a_";
    // Importing a file that turns telnet on ("Enable") first switches ssh
    // off in a request of its own.
    bool sshOffBeforeTelnetOn = false;
    // A file's channel that is one of the radio's channels also switches the
    // automatic channel scan off.
    bool listedChannelStopsAutoScan = true;

    // Earlier revisions of a family, where the exports treat the host
    // differently ----
    // PlugGetModuleCaps writes the flags word; false: the word stays as the
    // host left it.
    bool writesCapabilityFlags = true;
    // PlugSetSnmpParameter keeps the host's time-out (its fifth argument)
    // for the module's reads; false: it is not read, and every request keeps
    // the time-out the plug-ins' session starts it with.
    bool takesHostTimeout = true;
    // What a configuration-file reader of the family sets: the automatic
    // channel scan ("Auto" turns it on; false: no such object, and "Auto" is
    // a channel the device lacks), the MAC access lists (false: their keys
    // are checked but set nothing), and the security set's time-out in
    // hundredths (0: the module's).
    bool configAutoChannel = true;
    bool configMacAccessList = true;
    int configSecurityTimeout = 0;

    // The single-band window and its pages: what the single-band build of a
    // dual-band family shows and asks otherwise. Defaults: the dual-band
    // model's ----
    // The Status folder's "WDS Information" page (bar item and menu command).
    bool wdsInformationPage = true;
    // "Stats" leads to a host page choosing between the radio's counters
    // (with the extended ones when the device answers them) and the one
    // Ethernet port's; false: one page with every radio and both ports.
    bool trafficStatsHost = false;
    // The Information page reads the radios' AP modes after every good read.
    bool infoReadsApModes = true;
    // The Information page's Multi-SSID/WDS marker holds the value the
    // device reported (unchanged by a failed read); false: "1" after a good
    // read, "0" after a failed one.
    bool infoMarkerKeepsValue = false;
    // The LAN page reads and writes the Ethernet port type when the device
    // has it, and restarts the device after every successful set (false:
    // only after a change to DHCP).
    bool lanPortType = false;
    // The Admin page keeps the address-limit and ping groups whatever the
    // device answers and writes ping control always; the address pair is
    // checked and written whenever limiting is on without a management VLAN.
    bool adminGroupsAlwaysShown = false;
    // The DHCP dynamic pool's size field lets a blank or 0 stand (Apply
    // refuses them); false: the field turns them into 1.
    bool dhcpPoolSizeMayBeBlank = false;
    // A static pool entry may leave WINS and DNS blank (0.0.0.0).
    bool dhcpStaticBlankWinsDns = false;
    // The Configuration File page keeps its local files ("Browse", a save
    // dialog) without the host's FTP server too, giving the remote server
    // the files' bare names; false: without it, a remote name is typed.
    bool configFileLocalAlways = false;
    // A revision's own wording and naming of the device-command pages ----
    // Applied to the pages' record after the waits (null: the family's
    // record as it is), so that its settings stay the record's own.
    void (*reviseFilePages)(DeviceFilePages &pages) = nullptr;
    // Settings pages of an earlier revision of a family, where they differ
    // from the later one's ----
    // The Admin page knows ping control, administration over the wireless
    // side, the management VLAN and the address ranges; false: only the two
    // single addresses, the login and the console.
    bool adminExtraObjects = true;
    // The client list's fourth caption, and its "Active" column shown as
    // whole seconds (false: the text as the device gives it).
    const char *clientSignalCaption = "Signal";
    bool clientActiveAsSeconds = true;
    // A fixed time-out (hundredths) of the Information and SNTP pages'
    // requests, whatever the host gave; 0: the module's.
    int pageInfoRequestTimeout = 0;
    // After a refresh the SNTP page brings the daylight-saving box in line
    // with the zone read; false: the box keeps its state until the user
    // picks a zone.
    bool sntpZoneRuleAfterRefresh = true;
    // How the pages' captions name the second radio's band ("802.11b/g").
    const char *secondRadioBandName = "b/g";
    // The Log page checks the form of the mail sender and recipient.
    bool logMailFormChecked = true;
    // The Information page reads the country code once, when it is made,
    // into its hidden field (false: only when another page asks).
    bool infoCountryReadOnCreation = false;
    // The Filter page's wireless MAC list and WLAN partition offer both
    // radios in an enabled band list, the 802.11a radio (instance 1) first
    // and the 802.11g radio (instance 2) second; false: the 802.11g radio
    // alone (instance 1), the band list disabled.
    bool filterBothBands = false;
    // A revision's own Multi-SSID page ----
    // Applied to the family's radio record as its Multi-SSID page takes it
    // (null: the family's record as it is).
    void (*reviseMultiSsid)(RadioModel &model) = nullptr;

    // The single-band build's radio-dependent pages (Performance, Rogue AP,
    // Device Information): what they do otherwise. Defaults: the dual-band
    // model's ----
    // The one radio's Performance sub-page has the data-rate group (its
    // 802.11b rates 1 to 11 Mb/s too) and the antenna row ("Diversity",
    // "Left Antenna", "Right Antenna"); its channel shows but is never
    // chosen there; its failures go to the status line.
    bool perfOneRadioRateGroup = false;
    // The Rogue AP page reads and writes the device's rogue AP protection,
    // and its hidden 802.11a box still counts in the band filter.
    bool rogueApProtection = false;
    // Device Information: the wireless MAC range is made of the Ethernet MAC
    // by replacing characters (the first octet becomes "04", the second
    // octet's first digit 1 for the first address and 7 for the last), with
    // no arithmetic and no carry, for the one radio; false: the MAC plus 1 to
    // plus 7 for each radio.
    bool wlanMacByDigit = false;
    // Multi-SSID of the one radio (interface 1) named "11g" in the list,
    // the band and the messages; the list in five columns (WEP rows named
    // "Open", "Shared", "Both"); no Ethernet port; the VLAN tag mode for the
    // enterprise kinds only.
    bool mssidOneGRadio = false;

    // Status, System, LAN and Filter pages of an earlier revision, where
    // they differ from the later one's ----
    // The WDS list's fifth caption (the link's signal).
    const char *wdsSignalCaption = "Signal";
    // A fixed time-out (hundredths) of the LAN page's address read and
    // write, whatever the host gave; 0: the module's.
    int lanRequestTimeout = 0;
    // Clearing a WLAN partition's "Ethernet to WLAN Access" box warns of
    // the multicast and broadcast it blocks; false: the boxes take no
    // handler and clear silently.
    bool partitionEthernetWarning = true;
    // A refresh of a MAC access list reads its mode and list again while an
    // earlier read of that list still runs (the list once that read has
    // ended); false: such a refresh reads nothing.
    bool macListRereadWhileReading = false;

    // Wireless and Performance pages of an earlier revision of a family,
    // where they differ from the later one's ----
    // The revision's changes to the family's radio record (null: the record
    // as it is): the objects its radios lack, the texts it refuses with.
    void (*reviseRadio)(RadioModel &model) = nullptr;
    // The Wireless page's Apply refuses a primary SSID that one of its
    // radio's enabled Multi-SSIDs has.
    bool wirelessPrimarySsidCheck = true;
    // The device reports whether it keeps Multi-SSIDs over a WDS link (the
    // Wireless page reads it), and a "WDS with AP" radio keeps its
    // Multi-SSID where it does; false: every WDS mode switches the radio's
    // Multi-SSID off.
    bool wirelessMssidOverWds = true;
    // The status text while the Wireless page's sets go out.
    const char *wirelessSendingText = "Send SNMP packet,please wait!";
    // A device of country "GB" offers "Access Point" alone as the first
    // radio's AP mode, and its automatic channel scan stays on.
    bool wirelessGbAccessPointOnly = false;
    // The Performance page has the super mode, the data-rate group and IGMP
    // snooping beside the radio settings, and follows the Multi-SSID page's
    // priorities; the Wireless page reads the data-rate control and has
    // the super mode and data-rate control follow the AP modes after its
    // write. False: the radio settings alone (the main table, the RTS
    // lengths, the RTS minimum after a wireless write).
    bool performanceExtraObjects = true;
    // The Performance page's title stands in a font of its own, 8 pixels
    // high with letters 8 wide; false: the page's font, as its captions.
    bool performanceTitleOwnFont = true;

    // The single-band build's Wireless and Grouping pages, where they work
    // otherwise than the dual-band model's. Defaults: the dual-band model's ----
    // The Wireless page's refresh reads the radios' super mode and the
    // country code before the radio (false: only the Performance page's
    // channel lists, the radio's lists and channel then the page's own).
    bool wirelessReadsSuperMode = true;
    // The refresh reads each radio's Multi-SSID-over-WDS consistency; an
    // apply on a device that answered it writes it as "Consistent" after
    // the servers.
    bool wirelessWdsConsistency = false;
    // The secondary RADIUS and accounting servers are written whatever the
    // device answered for their modes; the two modes are written only when
    // the device answered them (false: all three groups only then).
    bool wirelessSecondaryServersAlways = false;
    // The repeater's root AP MAC is read at each refresh and written after
    // the accounting server in the modes that use it.
    bool wirelessRootApMac = false;
    // The radio's AP mode selector offers "AP Repeater" (dot11ApMode 4) and
    // "AP Client" (5) after the three access point modes: each shows the
    // root AP rows and the site survey, whose row clicked names the root AP
    // (false: the three access point modes only).
    bool wirelessRepeaterModes = false;
    // A wireless apply ends, written or not, by leaving the super mode out
    // of the Performance page's writes and, while a radio is not an access
    // point, by switching load balancing off through the Grouping page.
    bool wirelessApplyEndsLoadBalance = false;
    // The wireless page's group key interval and server ports are number
    // fields that take the nearest bound of their range when left.
    bool wirelessNumberRanges = false;
    // The Grouping page's link integration (dot11LinkIntegrate), changed
    // only with load balancing.
    bool groupingLinkIntegrate = false;

    // The single-band build's Multi-SSID and Device Information pages,
    // where they work otherwise than the dual-band model's ----
    // The Multi-SSID page's "Apply", once its save has run (gone out,
    // stopped by a message or still running), hands the Performance page's
    // first-radio WMM selector to the priority: disabled while "Enable
    // Priority" is checked, enabled while it is not.
    bool mssidApplySetsPerformanceWmm = false;
    // Ticking "Enable Priority" tells that WMM comes on with it.
    bool mssidPriorityWmmNotice = true;
    // Device Information's wireless summary waits the time-out the host
    // gave (PlugSetSnmpParameter) when the page was made, rather than the
    // plug-ins' session time-out the page's other reads keep.
    bool deviceInfoSummaryHostTimeout = false;

    // Pages the window makes but never shows, and lists only one build has ----
    // The TRV-6830 family's window makes the console page ("Misc.") and keeps
    // it hidden: no bar item or menu command leads to it (false: no console
    // page; the TRV-4610 family always makes it).
    bool hiddenConsolePage = false;
    // The Multi-SSID page keeps the list the multi-device apply fills
    // ("ssids": radio and index, state, SSID) beside its own list.
    bool mssidMultiDeviceList = true;

    // More than one radio: the second band's values exist.
    bool IsDualBand() const { return radios > 1; }
    // The OID `relative` under the model's MIB root.
    QString Oid(const QString &relative) const;
    // The name of the model's folder beside the plug-in.
    QString FolderName() const;
    // Characters 5 to 8 of the model text ("6830" for "TRV-6830").
    QString ModelNumber() const;
    // The device-command pages' time-outs and waits, into their record,
    // then the revision's own settings (reviseFilePages).
    void FillWaits(DeviceFilePages &pages) const;
};

// The record of this build: each model build defines it once, beside
// ThisPluginModel(); the family's code (pages, tables, lists) asks it.
const ModelIdentity &ThisModelIdentity();
