-- Airwarden database schema for MariaDB.
--
-- Loaded with the mariadb/mysql command-line client into a database that has
-- just been created under the name the user chose:
--     mariadb -u USER -pPASSWORD DBNAME < awd2db.sql
-- so it names no database of its own. Every table is dropped and made again,
-- which is why loading it into an existing database replaces the old data.
-- The embedded database uses the SQLite form of the same schema
-- (awd2db.sqlite.sql); the two must keep the same tables, columns and order.
--
-- Several parts of the program read rows by column position, so the column
-- order below is part of the schema. Dates are DATETIME to the second.

SET NAMES utf8mb4;

-- ---------------------------------------------------------------------------
-- Device inventory and groups

DROP TABLE IF EXISTS DeviceTable;
CREATE TABLE DeviceTable (
  DeviceID       INT NOT NULL AUTO_INCREMENT,
  ModelName      VARCHAR(255),
  DeviceName     VARCHAR(255),
  MacAddress     VARCHAR(64),
  IPAddress      VARCHAR(64),
  NetMask        VARCHAR(64),
  Location       VARCHAR(255),
  FirmwareVer    VARCHAR(255),
  AccessName     VARCHAR(255),
  AccessPassword VARCHAR(512) COLLATE utf8mb4_bin,
  UpTime         INT DEFAULT 0,
  IsActive       INT DEFAULT 0,
  Type           INT DEFAULT 0,   -- bits: 1 member of a group, 2 marked, 4 rogue access point
  IsNoSubNet     INT DEFAULT 0,
  IsNew          INT DEFAULT 0,
  Remark         VARCHAR(255),
  Reserve1       VARCHAR(255),
  Reserve2       VARCHAR(255),
  PRIMARY KEY (DeviceID),
  KEY IX_DeviceTable_MacAddress (MacAddress),
  KEY IX_DeviceTable_IPAddress (IPAddress),
  KEY IX_DeviceTable_ModelName (ModelName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DROP TABLE IF EXISTS GroupTable;
CREATE TABLE GroupTable (
  GroupID     INT NOT NULL AUTO_INCREMENT,
  GroupName   VARCHAR(255),
  Description VARCHAR(255),
  IconIndex   INT DEFAULT 0,
  CreateDate  DATETIME,
  CreateBy    VARCHAR(255),
  Reserve     INT DEFAULT 0,
  cFlag       INT DEFAULT 0,    -- the category: an ID of bigGroupTable
  PRIMARY KEY (GroupID),
  KEY IX_GroupTable_GroupName (GroupName, cFlag),
  KEY IX_GroupTable_cFlag (cFlag)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The three group categories, IDs 1 to 3 in this row order.
DROP TABLE IF EXISTS bigGroupTable;
CREATE TABLE bigGroupTable (
  ID   INT NOT NULL,
  Name VARCHAR(255),
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DROP TABLE IF EXISTS DeviceToGroupTable;
CREATE TABLE DeviceToGroupTable (
  ID       INT NOT NULL AUTO_INCREMENT,
  DeviceID INT,
  GroupID  INT,
  PRIMARY KEY (ID),
  KEY IX_DeviceToGroupTable_DeviceID (DeviceID, GroupID),
  KEY IX_DeviceToGroupTable_GroupID (GroupID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Users

DROP TABLE IF EXISTS UserTable;
CREATE TABLE UserTable (
  UserID     INT NOT NULL AUTO_INCREMENT,
  UserName   VARCHAR(255),
  Password   VARCHAR(255) COLLATE utf8mb4_bin,  -- room for a salted hash
  Privilege  INT DEFAULT 2,                     -- 0 administrator, 1 manager, 2 guest
  CreateDate DATETIME,
  Resume     VARCHAR(255),
  PRIMARY KEY (UserID),
  KEY IX_UserTable_UserName (UserName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- UserID 0 shares the group with every user.
DROP TABLE IF EXISTS UserToGroupTable;
CREATE TABLE UserToGroupTable (
  ID      INT NOT NULL AUTO_INCREMENT,
  GroupID INT,
  UserID  INT,
  PRIMARY KEY (ID),
  KEY IX_UserToGroupTable_GroupID (GroupID),
  KEY IX_UserToGroupTable_UserID (UserID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Events

DROP TABLE IF EXISTS EventTable;
CREATE TABLE EventTable (
  EventID         INT NOT NULL AUTO_INCREMENT,
  eventName       VARCHAR(100),
  EventType       INT DEFAULT 3,  -- 0 standard trap, 1 system, 2 threshold, 3 custom
  OID             VARCHAR(255),
  Description     VARCHAR(255),
  EventLevel      INT DEFAULT 3,  -- 0 Critical, 1 Error, 2 Warning, 3 Notice
  Status          INT DEFAULT 0,  -- 0 enabled, 1 disabled
  SnmpVersion     INT DEFAULT 0,  -- 0 SNMPv1, 1 SNMPv2c
  DesThreshold    INT DEFAULT 0,
  AscThreshold    INT DEFAULT 0,
  ThresholdEnable INT DEFAULT 0,
  PRIMARY KEY (EventID),
  KEY IX_EventTable_eventName (eventName),
  KEY IX_EventTable_OID (OID),
  KEY IX_EventTable_EventType (EventType)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DROP TABLE IF EXISTS EventInformationTable;
CREATE TABLE EventInformationTable (
  ID          INT NOT NULL AUTO_INCREMENT,
  eventName   VARCHAR(100),
  DateTime    DATETIME,
  Source      VARCHAR(64),
  Description VARCHAR(255),
  ReadFlag    INT DEFAULT 0,    -- 0 unread, 1 read
  Content     MEDIUMTEXT,
  Reserve     VARCHAR(255),
  PRIMARY KEY (ID),
  KEY IX_EventInformationTable_DateTime (DateTime),
  KEY IX_EventInformationTable_eventName (eventName),
  KEY IX_EventInformationTable_Source (Source)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Watch lists and what they watch.
DROP TABLE IF EXISTS EventFolderTable;
CREATE TABLE EventFolderTable (
  FolderID   INT NOT NULL AUTO_INCREMENT,
  folderName VARCHAR(100),
  CreateTime DATETIME,
  PRIMARY KEY (FolderID),
  KEY IX_EventFolderTable_folderName (folderName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Positions 0 and 1 are written by position; the key comes last.
DROP TABLE IF EXISTS FolderToDeviceTable;
CREATE TABLE FolderToDeviceTable (
  folderName VARCHAR(100),
  DeviceIP   VARCHAR(64),
  ID         INT NOT NULL AUTO_INCREMENT,
  PRIMARY KEY (ID),
  KEY IX_FolderToDeviceTable_folderName (folderName, DeviceIP)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DROP TABLE IF EXISTS FolderToEventTable;
CREATE TABLE FolderToEventTable (
  ID         INT NOT NULL AUTO_INCREMENT,
  folderName VARCHAR(100),
  EventName  VARCHAR(100),
  PRIMARY KEY (ID),
  KEY IX_FolderToEventTable_folderName (folderName, EventName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Application log

DROP TABLE IF EXISTS HistoryTable;
CREATE TABLE HistoryTable (
  ID       INT NOT NULL AUTO_INCREMENT,
  Category VARCHAR(64),
  UserName VARCHAR(255),
  DateTime DATETIME,
  Action   MEDIUMTEXT,
  PRIMARY KEY (ID),
  KEY IX_HistoryTable_DateTime (DateTime)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Clients and radios found by the polls

-- Client history. DateTime stands at position 12, where the client report
-- reads it.
DROP TABLE IF EXISTS StationTable;
CREATE TABLE StationTable (
  ID             INT NOT NULL AUTO_INCREMENT,
  MacAddress     VARCHAR(300),    -- the client's MAC followed by the model name
  IpAddress      VARCHAR(64),
  APipAddress    VARCHAR(64),
  STBand         VARCHAR(64),
  Authentication VARCHAR(64),
  `Signal`       INT DEFAULT 0,
  PowerSM        VARCHAR(64),
  SSID           VARCHAR(255),
  IsActive       INT DEFAULT 0,
  Reserve1       VARCHAR(255),
  Reserve2       VARCHAR(255),
  DateTime       DATETIME,
  PRIMARY KEY (ID),
  KEY IX_StationTable_DateTime (DateTime)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The clients of the last poll.
DROP TABLE IF EXISTS TempStationTable;
CREATE TABLE TempStationTable (
  ID             INT NOT NULL AUTO_INCREMENT,
  MacAddress     VARCHAR(300),
  IpAddress      VARCHAR(64),
  APipAddress    VARCHAR(64),
  STBand         VARCHAR(64),
  Authentication VARCHAR(64),
  `Signal`       INT DEFAULT 0,
  PowerSM        VARCHAR(64),
  SSID           VARCHAR(255),
  IsActive       INT DEFAULT 0,
  PRIMARY KEY (ID),
  KEY IX_TempStationTable_APipAddress (APipAddress)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- One row per device and band.
DROP TABLE IF EXISTS ApBasicConfigTable;
CREATE TABLE ApBasicConfigTable (
  ID              INT NOT NULL AUTO_INCREMENT,
  IPAddress       VARCHAR(64),
  MacAddress      VARCHAR(64),
  sBand           VARCHAR(64),
  nReserved       INT DEFAULT 0,
  sAuthentication VARCHAR(64),
  nAuthentication INT DEFAULT 0,
  sSSID           VARCHAR(255),
  sChannel        VARCHAR(64),
  sApMode         VARCHAR(64),
  nApMode         INT DEFAULT 0,
  nMaxSTANumber   INT DEFAULT 0,
  PRIMARY KEY (ID),
  KEY IX_ApBasicConfigTable_MacAddress (MacAddress, sBand),
  KEY IX_ApBasicConfigTable_IPAddress (IPAddress, sBand)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Firmware of each model

DROP TABLE IF EXISTS ModuleFWTable;
CREATE TABLE ModuleFWTable (
  ModuleID     INT NOT NULL AUTO_INCREMENT,
  ModelName    VARCHAR(255),
  FirmwarePath TEXT,
  PRIMARY KEY (ModuleID),
  KEY IX_ModuleFWTable_ModelName (ModelName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DROP TABLE IF EXISTS ModuleToUserTable;
CREATE TABLE ModuleToUserTable (
  ID       INT NOT NULL AUTO_INCREMENT,
  ModuleID INT,
  UserID   INT,
  PRIMARY KEY (ID),
  KEY IX_ModuleToUserTable_ModuleID (ModuleID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Reports

-- Access points of the rogue report; rgGroup 0 rogue, 1 valid, 2 neighbour.
DROP TABLE IF EXISTS rogueaptable;
CREATE TABLE rogueaptable (
  rgBSSID    VARCHAR(64),
  rgSecurity VARCHAR(64),
  rgBand     VARCHAR(64),
  rgSSID     VARCHAR(255),
  rgRSSI     VARCHAR(64),
  rgChannel  VARCHAR(64),
  rgRFType   VARCHAR(64),
  rgGroup    INT DEFAULT 0,
  ID         INT NOT NULL AUTO_INCREMENT,
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Written by the system-log receiver; read by position.
DROP TABLE IF EXISTS SysLogTable;
CREATE TABLE SysLogTable (
  ID        INT NOT NULL AUTO_INCREMENT,
  Facility  INT DEFAULT 0,
  Priority  INT DEFAULT 0,
  Sender    VARCHAR(255),
  HostName  VARCHAR(255),
  timestamp DATETIME,
  Tag       VARCHAR(255),
  Message   TEXT,
  PRIMARY KEY (ID),
  KEY IX_SysLogTable_timestamp (timestamp)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Traffic counters of each radio; read by position.
DROP TABLE IF EXISTS TransFrameTable;
CREATE TABLE TransFrameTable (
  ID              INT NOT NULL AUTO_INCREMENT,
  IPAddress       VARCHAR(64),
  UpTime          VARCHAR(64),
  DateTime        DATETIME,
  TransFrameCount VARCHAR(64),
  Reserved        VARCHAR(255),
  SuccessRate     VARCHAR(64),
  RetryRate       VARCHAR(64),
  Band            VARCHAR(64),
  MaxSTANumber    INT DEFAULT 0,
  PRIMARY KEY (ID),
  KEY IX_TransFrameTable_DateTime (DateTime)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Configuration templates

DROP TABLE IF EXISTS TempletTable;
CREATE TABLE TempletTable (
  Name           VARCHAR(255) NOT NULL,
  Creator        VARCHAR(255),
  CreatTime      DATETIME,
  ContentSel     INT DEFAULT 0,
  DeviceType     INT DEFAULT 0,  -- 0 by group, 1 by address
  RunStatus      INT DEFAULT 0,  -- 0 off, 1 weekdays, 2 every IntervalDays, 3 once
  WeekDay        INT DEFAULT 0,
  IntervalDays   INT DEFAULT 1,
  RunTime        DATETIME,
  ConfigFilePath TEXT,
  LastRunTime    DATETIME,
  ID             INT NOT NULL AUTO_INCREMENT,
  PRIMARY KEY (ID),
  UNIQUE KEY IX_TempletTable_Name (Name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DROP TABLE IF EXISTS TempletDeviceSelTable;
CREATE TABLE TempletDeviceSelTable (
  TemplateName VARCHAR(255),
  DeviceIP     VARCHAR(64),
  Model        VARCHAR(255),
  ID           INT NOT NULL AUTO_INCREMENT,
  PRIMARY KEY (ID),
  KEY IX_TempletDeviceSelTable_TemplateName (TemplateName),
  KEY IX_TempletDeviceSelTable_DeviceIP (DeviceIP)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Sort holds a bigGroupTable Name, or "Model" when GroupName is a model.
DROP TABLE IF EXISTS TempletGroupSelTable;
CREATE TABLE TempletGroupSelTable (
  TempletName VARCHAR(255),
  Sort        VARCHAR(255),
  GroupName   VARCHAR(255),
  ID          INT NOT NULL AUTO_INCREMENT,
  PRIMARY KEY (ID),
  KEY IX_TempletGroupSelTable_TempletName (TempletName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Rows every new database starts with

INSERT INTO bigGroupTable (ID, Name) VALUES
  (1, 'Region'),
  (2, 'Building'),
  (3, 'Department');

-- Standard traps: the SNMPv1 rows are found by name and carry the snmpTraps
-- enterprise (the generic trap is implied by the name); the "(snmpv2)" rows
-- are found by their notification OID.
-- "Unknow Trap" is the name under which a trap without a definition is
-- stored; its row lets the event list, which joins every event with its
-- definition, show those traps.
INSERT INTO EventTable (EventID, eventName, EventType, OID, Description, EventLevel, Status,
                        SnmpVersion, DesThreshold, AscThreshold, ThresholdEnable) VALUES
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
