@ECHO OFF
REM A small batch file to try the editor on.
ECHO Hello from the KESTRA demo drive
PAUSE
