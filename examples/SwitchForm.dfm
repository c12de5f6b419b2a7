object SwitchForm: TSwitchForm
  Left = 200
  Top = 120
  Width = 360
  Height = 220
  Caption = 'Form from a file'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object Label1: TLabel
    Left = 16
    Top = 8
    Width = 200
    Height = 13
    Caption = 'Click a switch: left turns it up, right down'
  end
  object Panel: TktRotarySwitchPanel
    Left = 16
    Top = 32
    Width = 237
    Height = 76
    Labels.Font.Charset = DEFAULT_CHARSET
    Labels.Font.Color = clWindowText
    Labels.Font.Height = -11
    Labels.Font.Name = 'MS Sans Serif'
    Labels.Font.Style = []
    Labels.LabelPosition = lpRightBottom
    Labels.NumbersPosition = npBottom
    Labels.SwitchLabel = 'Code'
    InnerMargin = 5
    NumSwitches = 6
    OnChange = PanelChange
    OuterMargin = 5
    PanelParams.BorderStyle = bsRaised
    Setting = '3F0C71'
    Switches.Height = 50
    Switches.SwitchMode = smHexadecimal
    Switches.Width = 30
    TabOrder = 0
  end
  object Switch: TktRotarySwitch
    Left = 280
    Top = 32
    Width = 40
    Height = 70
    OnChange = SwitchChange
    Position = 7
    TabOrder = 1
    TabStop = True
  end
  object Edit: TEdit
    Left = 16
    Top = 128
    Width = 304
    Height = 21
    TabOrder = 2
  end
end
