; The Windows installer of both programs, made by the Windows build (cmake/windowssetup.cmake)
; with NSIS's makensis into BUILD/parno-VERSION-win64-setup.exe. The build defines:
;   VERSION   the programs' version          HOMEPAGE  where faults are reported
;   PARNO     parno.exe                      STRIPNO   stripno.exe
;   FILES     the folder holding README.txt and LICENSE.txt (as in the zip)
;   OUTFILE   the installer to write
;
; It installs for the user who runs it, into %LOCALAPPDATA%\Programs\parno by default (the
; per-user Program Files of Windows), so it never asks for an administrator: the files, the
; uninstaller's entry in Add/Remove Programs and the PATH entry are all the user's own.
; Silent: setup.exe /S [/D=FOLDER] installs with the PATH entry; uninstall.exe /S removes it.
; Only NSIS's own instructions and headers are used, no plugin: nothing is unpacked or fetched
; beside the files themselves.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include WinMessages.nsh

!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\parno"
; The user's own variables, which Windows adds to the system's for each program started.
!define ENVKEY "Environment"

Name "parno and stripno ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\parno"
InstallDirRegKey HKCU "${UNINSTKEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show
BrandingText "parno ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "parno and stripno"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "parno and stripno ${VERSION} setup"
VIAddVersionKey /LANG=1033 "LegalCopyright" "See LICENSE.txt"

!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_LICENSE "${FILES}/LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The user's PATH as the registry holds it, unexpanded, in $R0, and in $R1 what was found:
; "ok", "missing" (no such value), or "unreadable" (a value longer than this installer's
; strings, which it must neither cut nor rewrite).
!macro READUSERPATH un
Function ${un}ReadUserPath
  Push $R2
  Push $R3
  ClearErrors
  ReadRegStr $R0 HKCU "${ENVKEY}" "Path"
  ${IfNot} ${Errors}
    StrCpy $R1 "ok"
  ${Else}
    ; Not read: either there is none, or it does not fit. Only the value's name tells which.
    StrCpy $R1 "missing"
    StrCpy $R2 0
    ${Do}
      ClearErrors
      EnumRegValue $R3 HKCU "${ENVKEY}" $R2
      ${If} ${Errors}
      ${OrIf} $R3 == ""
        ${Break}
      ${EndIf}
      ${If} $R3 == "Path"
        StrCpy $R1 "unreadable"
        ${Break}
      ${EndIf}
      IntOp $R2 $R2 + 1
    ${Loop}
  ${EndIf}
  Pop $R3
  Pop $R2
FunctionEnd
!macroend
!insertmacro READUSERPATH ""
!insertmacro READUSERPATH "un."

; $R0 without every entry that is the folder $R1 (with or without a closing backslash; Windows
; compares names without case, as StrCmp does), into $R2; $R3 is 1 when there was one. Every
; other entry stays as it was, empty ones too, so that taking out what was added gives back
; the value as it was before.
!macro PATHWITHOUT un
Function ${un}PathWithout
  Push $R4
  Push $R5
  Push $R6
  Push $R7
  Push $R8
  Push $R9
  StrCpy $R2 ""
  StrCpy $R3 0
  StrCpy $R4 $R0  ; what is still to look at
  StrCpy $R8 1    ; no entry kept so far
  ${Do}
    StrCpy $R6 0
    ${Do}
      StrCpy $R7 $R4 1 $R6
      ${If} $R7 == ""
      ${OrIf} $R7 == ";"
        ${Break}
      ${EndIf}
      IntOp $R6 $R6 + 1
    ${Loop}
    StrCpy $R5 $R4 $R6
    ${If} $R7 == ";"
      IntOp $R6 $R6 + 1
      StrCpy $R4 $R4 "" $R6
      StrCpy $R9 "more"
    ${Else}
      StrCpy $R9 "last"
    ${EndIf}
    ${If} $R5 == $R1
    ${OrIf} $R5 == "$R1\"
      StrCpy $R3 1
    ${ElseIf} $R8 == 1
      StrCpy $R2 $R5
      StrCpy $R8 0
    ${Else}
      StrCpy $R2 "$R2;$R5"
    ${EndIf}
  ${LoopWhile} $R9 == "more"
  Pop $R9
  Pop $R8
  Pop $R7
  Pop $R6
  Pop $R5
  Pop $R4
FunctionEnd
!macroend
!insertmacro PATHWITHOUT ""
!insertmacro PATHWITHOUT "un."

Section "parno and stripno" SecPrograms
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "/oname=parno.exe" "${PARNO}"
  File "/oname=stripno.exe" "${STRIPNO}"
  File "/oname=README.txt" "${FILES}/README.txt"
  File "/oname=LICENSE.txt" "${FILES}/LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; Installed before into another folder: what that install added to PATH is its own.
  ReadRegStr $0 HKCU "${UNINSTKEY}" "InstallLocation"
  ${If} $0 != $INSTDIR
    DeleteRegValue HKCU "${UNINSTKEY}" "PathEntry"
    DeleteRegValue HKCU "${UNINSTKEY}" "PathAdded"
  ${EndIf}

  WriteRegStr HKCU "${UNINSTKEY}" "DisplayName" "parno and stripno"
  WriteRegStr HKCU "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTKEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
!if "${HOMEPAGE}" != ""
  WriteRegStr HKCU "${UNINSTKEY}" "URLInfoAbout" "${HOMEPAGE}"
!endif
  WriteRegDWORD HKCU "${UNINSTKEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTKEY}" "NoRepair" 1
  SectionGetSize ${SecPrograms} $0
  WriteRegDWORD HKCU "${UNINSTKEY}" "EstimatedSize" $0
SectionEnd

; Offered, and taken in a silent install: the folder at the end of the user's PATH, so that
; parno and stripno start from any folder in cmd and PowerShell. The uninstaller takes out
; only an entry that this recorded (PathEntry), never one that was there before.
Section "Add the folder to my PATH" SecPath
  Call ReadUserPath
  ${If} $R1 == "unreadable"
    DetailPrint "PATH is not changed: it is longer than this installer can safely rewrite."
    MessageBox MB_OK|MB_ICONEXCLAMATION "Your PATH is too long for this installer to change safely. Add $INSTDIR to it yourself." /SD IDOK
    Return
  ${EndIf}
  ${If} $R1 == "ok"
    StrCpy $R1 $INSTDIR
    Call PathWithout
    ${If} $R3 == 1
      DetailPrint "PATH already holds $INSTDIR."
      Return
    ${EndIf}
    StrLen $R2 $R0
    StrLen $R3 $INSTDIR
    IntOp $R2 $R2 + $R3
    IntOp $R2 $R2 + 1
    ${If} $R2 >= ${NSIS_MAX_STRLEN}
      DetailPrint "PATH is not changed: with $INSTDIR it would be too long for this installer."
      MessageBox MB_OK|MB_ICONEXCLAMATION "Your PATH is too long for this installer to change safely. Add $INSTDIR to it yourself." /SD IDOK
      Return
    ${EndIf}
    ; No empty entry: some programs stop looking at one.
    StrCpy $R3 $R0 "" -1
    ${If} $R0 == ""
    ${OrIf} $R3 == ";"
      StrCpy $R4 $INSTDIR
    ${Else}
      StrCpy $R4 ";$INSTDIR"
    ${EndIf}
  ${Else}
    StrCpy $R0 ""
    StrCpy $R4 $INSTDIR
  ${EndIf}
  WriteRegExpandStr HKCU "${ENVKEY}" "Path" "$R0$R4"
  ; The folder, and the very text added, which the uninstaller takes off the end again.
  WriteRegStr HKCU "${UNINSTKEY}" "PathEntry" $INSTDIR
  WriteRegStr HKCU "${UNINSTKEY}" "PathAdded" $R4
  DetailPrint "Added $INSTDIR to PATH."
  ; Consoles started from now on see the new PATH.
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:${ENVKEY}" /TIMEOUT=5000
SectionEnd

Section "Uninstall"
  ; Only what the installer put there, by name: anything else in the folder stays, and so
  ; does the folder then.
  ; The entry in Add/Remove Programs and the PATH entry are this folder's only while the
  ; entry names it: a later install into another folder has them now.
  ReadRegStr $R0 HKCU "${UNINSTKEY}" "InstallLocation"
  ${If} $R0 == $INSTDIR
    StrCpy $R5 ""
    ReadRegStr $R5 HKCU "${UNINSTKEY}" "PathEntry"
  ${Else}
    StrCpy $R5 ""
  ${EndIf}
  ${If} $R5 != ""
    Call un.ReadUserPath
    ${If} $R1 == "ok"
      ; What was added, when it still ends the value, comes off as it went on, and the
      ; value is as it was; otherwise every entry that is the folder goes.
      ReadRegStr $R6 HKCU "${UNINSTKEY}" "PathAdded"
      StrLen $R7 $R6
      StrCpy $R8 $R0 "" -$R7
      StrCpy $R9 $R0 -$R7
      StrCpy $R4 0
      ${If} $R7 > 0
      ${AndIf} $R8 == $R6
        ; Where it begins, an entry begins.
        StrCpy $R3 $R9 "" -1
        StrCpy $R8 $R6 1
        ${If} $R9 == ""
        ${OrIf} $R3 == ";"
        ${OrIf} $R8 == ";"
          StrCpy $R4 1
        ${EndIf}
      ${EndIf}
      ${If} $R4 == 1
        StrCpy $R2 $R9
      ${Else}
        StrCpy $R1 $R5
        Call un.PathWithout
        StrCpy $R4 $R3
      ${EndIf}
      ${If} $R4 == 1
        ${If} $R2 == ""
          DeleteRegValue HKCU "${ENVKEY}" "Path"
        ${Else}
          WriteRegExpandStr HKCU "${ENVKEY}" "Path" $R2
        ${EndIf}
        DetailPrint "Took $R5 out of PATH."
        SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:${ENVKEY}" /TIMEOUT=5000
      ${EndIf}
    ${ElseIf} $R1 == "unreadable"
      DetailPrint "PATH is not changed: it is longer than this uninstaller can safely rewrite."
      MessageBox MB_OK|MB_ICONEXCLAMATION "Your PATH is too long for this uninstaller to change safely. Take $R5 out of it yourself." /SD IDOK
    ${EndIf}
  ${EndIf}
  Delete "$INSTDIR\parno.exe"
  Delete "$INSTDIR\stripno.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ReadRegStr $R0 HKCU "${UNINSTKEY}" "InstallLocation"
  ${If} $R0 == $INSTDIR
    DeleteRegKey HKCU "${UNINSTKEY}"
  ${EndIf}
SectionEnd
