-- Airwarden database schema, SQLite form: the embedded database "AWDDb.sqlite"
-- of the data folder. The program runs this script on first start inside one
-- transaction and then records the schema version in PRAGMA user_version, so
-- a later start neither repeats the rows below nor touches the data.
--
-- Same tables, columns and column order as awd2db.sql (the MariaDB form);
-- several parts of the program read rows by column position. Texts compare
-- without regard to letter case, as they do on MariaDB. Dates are stored as
-- "yyyy-MM-dd HH:mm:ss" text, which sorts in time order.

-- ---------------------------------------------------------------------------
-- Device inventory and groups

CREATE TABLE IF NOT EXISTS DeviceTable (
  DeviceID       INTEGER PRIMARY KEY AUTOINCREMENT,
  ModelName      VARCHAR(255) COLLATE NOCASE,
  DeviceName     VARCHAR(255) COLLATE NOCASE,
  MacAddress     VARCHAR(64) COLLATE NOCASE,
  IPAddress      VARCHAR(64) COLLATE NOCASE,
  NetMask        VARCHAR(64) COLLATE NOCASE,
  Location       VARCHAR(255) COLLATE NOCASE,
  FirmwareVer    VARCHAR(255) COLLATE NOCASE,
  AccessName     VARCHAR(255) COLLATE NOCASE,
  AccessPassword VARCHAR(512),
  UpTime         INTEGER DEFAULT 0,
  IsActive       INTEGER DEFAULT 0,
  Type           INTEGER DEFAULT 0,  -- bits: 1 member of a group, 2 marked, 4 rogue access point
  IsNoSubNet     INTEGER DEFAULT 0,
  IsNew          INTEGER DEFAULT 0,
  Remark         VARCHAR(255) COLLATE NOCASE,
  Reserve1       VARCHAR(255) COLLATE NOCASE,
  Reserve2       VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_DeviceTable_MacAddress ON DeviceTable (MacAddress);
CREATE INDEX IF NOT EXISTS IX_DeviceTable_IPAddress ON DeviceTable (IPAddress);
CREATE INDEX IF NOT EXISTS IX_DeviceTable_ModelName ON DeviceTable (ModelName);

CREATE TABLE IF NOT EXISTS GroupTable (
  GroupID     INTEGER PRIMARY KEY AUTOINCREMENT,
  GroupName   VARCHAR(255) COLLATE NOCASE,
  Description VARCHAR(255) COLLATE NOCASE,
  IconIndex   INTEGER DEFAULT 0,
  CreateDate  DATETIME,
  CreateBy    VARCHAR(255) COLLATE NOCASE,
  Reserve     INTEGER DEFAULT 0,
  cFlag       INTEGER DEFAULT 0  -- the category: an ID of bigGroupTable
);
CREATE INDEX IF NOT EXISTS IX_GroupTable_GroupName ON GroupTable (GroupName, cFlag);
CREATE INDEX IF NOT EXISTS IX_GroupTable_cFlag ON GroupTable (cFlag);

-- The three group categories, IDs 1 to 3 in this row order.
CREATE TABLE IF NOT EXISTS bigGroupTable (
  ID   INTEGER PRIMARY KEY,
  Name VARCHAR(255) COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS DeviceToGroupTable (
  ID       INTEGER PRIMARY KEY AUTOINCREMENT,
  DeviceID INTEGER,
  GroupID  INTEGER
);
CREATE INDEX IF NOT EXISTS IX_DeviceToGroupTable_DeviceID ON DeviceToGroupTable (DeviceID, GroupID);
CREATE INDEX IF NOT EXISTS IX_DeviceToGroupTable_GroupID ON DeviceToGroupTable (GroupID);

-- ---------------------------------------------------------------------------
-- Users

CREATE TABLE IF NOT EXISTS UserTable (
  UserID     INTEGER PRIMARY KEY AUTOINCREMENT,
  UserName   VARCHAR(255) COLLATE NOCASE,
  Password   VARCHAR(255),        -- room for a salted hash
  Privilege  INTEGER DEFAULT 2,   -- 0 administrator, 1 manager, 2 guest
  CreateDate DATETIME,
  Resume     VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_UserTable_UserName ON UserTable (UserName);

-- UserID 0 shares the group with every user.
CREATE TABLE IF NOT EXISTS UserToGroupTable (
  ID      INTEGER PRIMARY KEY AUTOINCREMENT,
  GroupID INTEGER,
  UserID  INTEGER
);
CREATE INDEX IF NOT EXISTS IX_UserToGroupTable_GroupID ON UserToGroupTable (GroupID);
CREATE INDEX IF NOT EXISTS IX_UserToGroupTable_UserID ON UserToGroupTable (UserID);

-- ---------------------------------------------------------------------------
-- Events

CREATE TABLE IF NOT EXISTS EventTable (
  EventID         INTEGER PRIMARY KEY AUTOINCREMENT,
  eventName       VARCHAR(100) COLLATE NOCASE,
  EventType       INTEGER DEFAULT 3,  -- 0 standard trap, 1 system, 2 threshold, 3 custom
  OID             VARCHAR(255) COLLATE NOCASE,
  Description     VARCHAR(255) COLLATE NOCASE,
  EventLevel      INTEGER DEFAULT 3,  -- 0 Critical, 1 Error, 2 Warning, 3 Notice
  Status          INTEGER DEFAULT 0,  -- 0 enabled, 1 disabled
  SnmpVersion     INTEGER DEFAULT 0,  -- 0 SNMPv1, 1 SNMPv2c
  DesThreshold    INTEGER DEFAULT 0,
  AscThreshold    INTEGER DEFAULT 0,
  ThresholdEnable INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_EventTable_eventName ON EventTable (eventName);
CREATE INDEX IF NOT EXISTS IX_EventTable_OID ON EventTable (OID);
CREATE INDEX IF NOT EXISTS IX_EventTable_EventType ON EventTable (EventType);

CREATE TABLE IF NOT EXISTS EventInformationTable (
  ID          INTEGER PRIMARY KEY AUTOINCREMENT,
  eventName   VARCHAR(100) COLLATE NOCASE,
  DateTime    DATETIME,
  Source      VARCHAR(64) COLLATE NOCASE,
  Description VARCHAR(255) COLLATE NOCASE,
  ReadFlag    INTEGER DEFAULT 0,  -- 0 unread, 1 read
  Content     TEXT COLLATE NOCASE,
  Reserve     VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_EventInformationTable_DateTime ON EventInformationTable (DateTime);
CREATE INDEX IF NOT EXISTS IX_EventInformationTable_eventName ON EventInformationTable (eventName);
CREATE INDEX IF NOT EXISTS IX_EventInformationTable_Source ON EventInformationTable (Source);

-- Watch lists and what they watch.
CREATE TABLE IF NOT EXISTS EventFolderTable (
  FolderID   INTEGER PRIMARY KEY AUTOINCREMENT,
  folderName VARCHAR(100) COLLATE NOCASE,
  CreateTime DATETIME
);
CREATE INDEX IF NOT EXISTS IX_EventFolderTable_folderName ON EventFolderTable (folderName);

-- Positions 0 and 1 are written by position; the key comes last.
CREATE TABLE IF NOT EXISTS FolderToDeviceTable (
  folderName VARCHAR(100) COLLATE NOCASE,
  DeviceIP   VARCHAR(64) COLLATE NOCASE,
  ID         INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX IF NOT EXISTS IX_FolderToDeviceTable_folderName ON FolderToDeviceTable (folderName, DeviceIP);

CREATE TABLE IF NOT EXISTS FolderToEventTable (
  ID         INTEGER PRIMARY KEY AUTOINCREMENT,
  folderName VARCHAR(100) COLLATE NOCASE,
  EventName  VARCHAR(100) COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_FolderToEventTable_folderName ON FolderToEventTable (folderName, EventName);

-- ---------------------------------------------------------------------------
-- Application log

CREATE TABLE IF NOT EXISTS HistoryTable (
  ID       INTEGER PRIMARY KEY AUTOINCREMENT,
  Category VARCHAR(64) COLLATE NOCASE,
  UserName VARCHAR(255) COLLATE NOCASE,
  DateTime DATETIME,
  Action   TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_HistoryTable_DateTime ON HistoryTable (DateTime);

-- ---------------------------------------------------------------------------
-- Clients and radios found by the polls

-- Client history. DateTime stands at position 12, where the client report
-- reads it.
CREATE TABLE IF NOT EXISTS StationTable (
  ID             INTEGER PRIMARY KEY AUTOINCREMENT,
  MacAddress     VARCHAR(300) COLLATE NOCASE,  -- the client's MAC followed by the model name
  IpAddress      VARCHAR(64) COLLATE NOCASE,
  APipAddress    VARCHAR(64) COLLATE NOCASE,
  STBand         VARCHAR(64) COLLATE NOCASE,
  Authentication VARCHAR(64) COLLATE NOCASE,
  Signal         INTEGER DEFAULT 0,
  PowerSM        VARCHAR(64) COLLATE NOCASE,
  SSID           VARCHAR(255) COLLATE NOCASE,
  IsActive       INTEGER DEFAULT 0,
  Reserve1       VARCHAR(255) COLLATE NOCASE,
  Reserve2       VARCHAR(255) COLLATE NOCASE,
  DateTime       DATETIME
);
CREATE INDEX IF NOT EXISTS IX_StationTable_DateTime ON StationTable (DateTime);

-- The clients of the last poll.
CREATE TABLE IF NOT EXISTS TempStationTable (
  ID             INTEGER PRIMARY KEY AUTOINCREMENT,
  MacAddress     VARCHAR(300) COLLATE NOCASE,
  IpAddress      VARCHAR(64) COLLATE NOCASE,
  APipAddress    VARCHAR(64) COLLATE NOCASE,
  STBand         VARCHAR(64) COLLATE NOCASE,
  Authentication VARCHAR(64) COLLATE NOCASE,
  Signal         INTEGER DEFAULT 0,
  PowerSM        VARCHAR(64) COLLATE NOCASE,
  SSID           VARCHAR(255) COLLATE NOCASE,
  IsActive       INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_TempStationTable_APipAddress ON TempStationTable (APipAddress);

-- One row per device and band.
CREATE TABLE IF NOT EXISTS ApBasicConfigTable (
  ID              INTEGER PRIMARY KEY AUTOINCREMENT,
  IPAddress       VARCHAR(64) COLLATE NOCASE,
  MacAddress      VARCHAR(64) COLLATE NOCASE,
  sBand           VARCHAR(64) COLLATE NOCASE,
  nReserved       INTEGER DEFAULT 0,
  sAuthentication VARCHAR(64) COLLATE NOCASE,
  nAuthentication INTEGER DEFAULT 0,
  sSSID           VARCHAR(255) COLLATE NOCASE,
  sChannel        VARCHAR(64) COLLATE NOCASE,
  sApMode         VARCHAR(64) COLLATE NOCASE,
  nApMode         INTEGER DEFAULT 0,
  nMaxSTANumber   INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_ApBasicConfigTable_MacAddress ON ApBasicConfigTable (MacAddress, sBand);
CREATE INDEX IF NOT EXISTS IX_ApBasicConfigTable_IPAddress ON ApBasicConfigTable (IPAddress, sBand);

-- ---------------------------------------------------------------------------
-- Firmware of each model

CREATE TABLE IF NOT EXISTS ModuleFWTable (
  ModuleID     INTEGER PRIMARY KEY AUTOINCREMENT,
  ModelName    VARCHAR(255) COLLATE NOCASE,
  FirmwarePath TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_ModuleFWTable_ModelName ON ModuleFWTable (ModelName);

CREATE TABLE IF NOT EXISTS ModuleToUserTable (
  ID       INTEGER PRIMARY KEY AUTOINCREMENT,
  ModuleID INTEGER,
  UserID   INTEGER
);
CREATE INDEX IF NOT EXISTS IX_ModuleToUserTable_ModuleID ON ModuleToUserTable (ModuleID);

-- ---------------------------------------------------------------------------
-- Reports

-- Access points of the rogue report; rgGroup 0 rogue, 1 valid, 2 neighbour.
CREATE TABLE IF NOT EXISTS rogueaptable (
  rgBSSID    VARCHAR(64) COLLATE NOCASE,
  rgSecurity VARCHAR(64) COLLATE NOCASE,
  rgBand     VARCHAR(64) COLLATE NOCASE,
  rgSSID     VARCHAR(255) COLLATE NOCASE,
  rgRSSI     VARCHAR(64) COLLATE NOCASE,
  rgChannel  VARCHAR(64) COLLATE NOCASE,
  rgRFType   VARCHAR(64) COLLATE NOCASE,
  rgGroup    INTEGER DEFAULT 0,
  ID         INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Written by the system-log receiver; read by position.
CREATE TABLE IF NOT EXISTS SysLogTable (
  ID        INTEGER PRIMARY KEY AUTOINCREMENT,
  Facility  INTEGER DEFAULT 0,
  Priority  INTEGER DEFAULT 0,
  Sender    VARCHAR(255) COLLATE NOCASE,
  HostName  VARCHAR(255) COLLATE NOCASE,
  timestamp DATETIME,
  Tag       VARCHAR(255) COLLATE NOCASE,
  Message   TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_SysLogTable_timestamp ON SysLogTable (timestamp);

-- Traffic counters of each radio; read by position.
CREATE TABLE IF NOT EXISTS TransFrameTable (
  ID              INTEGER PRIMARY KEY AUTOINCREMENT,
  IPAddress       VARCHAR(64) COLLATE NOCASE,
  UpTime          VARCHAR(64) COLLATE NOCASE,
  DateTime        DATETIME,
  TransFrameCount VARCHAR(64) COLLATE NOCASE,
  Reserved        VARCHAR(255) COLLATE NOCASE,
  SuccessRate     VARCHAR(64) COLLATE NOCASE,
  RetryRate       VARCHAR(64) COLLATE NOCASE,
  Band            VARCHAR(64) COLLATE NOCASE,
  MaxSTANumber    INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_TransFrameTable_DateTime ON TransFrameTable (DateTime);

-- ---------------------------------------------------------------------------
-- Configuration templates

CREATE TABLE IF NOT EXISTS TempletTable (
  Name           VARCHAR(255) NOT NULL COLLATE NOCASE,
  Creator        VARCHAR(255) COLLATE NOCASE,
  CreatTime      DATETIME,
  ContentSel     INTEGER DEFAULT 0,
  DeviceType     INTEGER DEFAULT 0,  -- 0 by group, 1 by address
  RunStatus      INTEGER DEFAULT 0,  -- 0 off, 1 weekdays, 2 every IntervalDays, 3 once
  WeekDay        INTEGER DEFAULT 0,
  IntervalDays   INTEGER DEFAULT 1,
  RunTime        DATETIME,
  ConfigFilePath TEXT COLLATE NOCASE,
  LastRunTime    DATETIME,
  ID             INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE UNIQUE INDEX IF NOT EXISTS IX_TempletTable_Name ON TempletTable (Name);

CREATE TABLE IF NOT EXISTS TempletDeviceSelTable (
  TemplateName VARCHAR(255) COLLATE NOCASE,
  DeviceIP     VARCHAR(64) COLLATE NOCASE,
  Model        VARCHAR(255) COLLATE NOCASE,
  ID           INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX IF NOT EXISTS IX_TempletDeviceSelTable_TemplateName ON TempletDeviceSelTable (TemplateName);
CREATE INDEX IF NOT EXISTS IX_TempletDeviceSelTable_DeviceIP ON TempletDeviceSelTable (DeviceIP);

-- Sort holds a bigGroupTable Name, or "Model" when GroupName is a model.
CREATE TABLE IF NOT EXISTS TempletGroupSelTable (
  TempletName VARCHAR(255) COLLATE NOCASE,
  Sort        VARCHAR(255) COLLATE NOCASE,
  GroupName   VARCHAR(255) COLLATE NOCASE,
  ID          INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX IF NOT EXISTS IX_TempletGroupSelTable_TempletName ON TempletGroupSelTable (TempletName);

-- ---------------------------------------------------------------------------
-- Rows every new database starts with

INSERT OR IGNORE INTO bigGroupTable (ID, Name) VALUES
  (1, 'Region'),
  (2, 'Building'),
  (3, 'Department');

-- Standard traps: the SNMPv1 rows are found by name and carry the snmpTraps
-- enterprise (the generic trap is implied by the name); the "(snmpv2)" rows
-- are found by their notification OID.
-- "Unknow Trap" is the name under which a trap without a definition is
-- stored; its row lets the event list, which joins every event with its
-- definition, show those traps.
INSERT OR IGNORE INTO EventTable (EventID, eventName, EventType, OID, Description, EventLevel,
                                  Status, SnmpVersion, DesThreshold, AscThreshold, ThresholdEnable) VALUES
  (1,  'ColdStart',                     0, '1.3.6.1.6.3.1.1.5',   'The device restarted (cold start)',            2, 0, 0, 0, 0, 0),
  (2,  'WarmStart',                     0, '1.3.6.1.6.3.1.1.5',   'The device restarted (warm start)',            3, 0, 0, 0, 0, 0),
  (3,  'LinkDown',                      0, '1.3.6.1.6.3.1.1.5',   'A link of the device went down',               1, 0, 0, 0, 0, 0),
  (4,  'LinkUp',                        0, '1.3.6.1.6.3.1.1.5',   'A link of the device came up',                 3, 0, 0, 0, 0, 0),
  (5,  'AuthenticationFailure',         0, '1.3.6.1.6.3.1.1.5',   'SNMP request with a wrong community or user',  2, 0, 0, 0, 0, 0),
  (6,  'EgpNeighborLoss',               0, '1.3.6.1.6.3.1.1.5',   'An EGP neighbour of the device was lost',      2, 0, 0, 0, 0, 0),
  (7,  'ColdStart(snmpv2)',             0, '1.3.6.1.6.3.1.1.5.1', 'The device restarted (cold start)',            2, 0, 1, 0, 0, 0),
  (8,  'WarmStart(snmpv2)',             0, '1.3.6.1.6.3.1.1.5.2', 'The device restarted (warm start)',            3, 0, 1, 0, 0, 0),
  (9,  'LinkDown(snmpv2)',              0, '1.3.6.1.6.3.1.1.5.3', 'A link of the device went down',               1, 0, 1, 0, 0, 0),
  (10, 'LinkUp(snmpv2)',                0, '1.3.6.1.6.3.1.1.5.4', 'A link of the device came up',                 3, 0, 1, 0, 0, 0),
  (11, 'AuthenticationFailure(snmpv2)', 0, '1.3.6.1.6.3.1.1.5.5', 'SNMP request with a wrong community or user',  2, 0, 1, 0, 0, 0),
  (12, 'Unknow Trap',                   0, NULL,                  'A trap without an event definition',           3, 0, 0, 0, 0, 0),
  (13, 'PollingOk',                     1, NULL,                  'The device answers the status poll again',     3, 0, 0, 0, 0, 0),
  (14, 'PollingFailed',                 1, NULL,                  'The device does not answer the status poll',   0, 0, 0, 0, 0, 0),
  (15, 'TransmitThreshold',             2, NULL,                  'Transmit success or retry rate out of range',  2, 0, 0, 20, 80, 1);
