object PanelForm: TForm
  Left = 0
  Top = 0
  BorderStyle = bsNone
  ClientWidth = 400
  ClientHeight = 200
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  TextHeight = 13
  object Panel: TktRotarySwitchPanel
    Left = 0
    Top = 0
    NumSwitches = 8
    Setting = '104A022F'
    Switches.SwitchMode = smHexadecimal
  end
end
