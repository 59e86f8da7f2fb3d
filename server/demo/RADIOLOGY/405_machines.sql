INSERT INTO tbRadioBuildMachines (MachineID, MachineName) VALUES ('M01', 'DR room 1');
INSERT INTO tbRadioBuildMachines (MachineID, MachineName) VALUES ('M02', '64-slice CT');
INSERT INTO tbRadioBuildMachines (MachineID, MachineName) VALUES ('M03', 'Ultrasound bay');
