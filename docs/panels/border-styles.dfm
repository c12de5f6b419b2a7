object Form1: TForm1
  Left = 0
  Top = 0
  Width = 411
  Height = 259
  Caption = 'PanelParams.BorderStyle'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object Label1: TLabel
    Left = 16
    Top = 8
    Width = 54
    Height = 13
    Caption = 'bsLowered'
  end
  object Label2: TLabel
    Left = 216
    Top = 8
    Width = 36
    Height = 13
    Caption = 'bsNone'
  end
  object Label3: TLabel
    Left = 16
    Top = 120
    Width = 48
    Height = 13
    Caption = 'bsRaised'
  end
  object Label4: TLabel
    Left = 216
    Top = 120
    Width = 48
    Height = 13
    Caption = 'bsSingle'
  end
  object ktRotarySwitchPanel1: TktRotarySwitchPanel
    Left = 16
    Top = 28
    Width = 171
    Height = 76
    Labels.Font.Charset = DEFAULT_CHARSET
    Labels.Font.Color = clWindowText
    Labels.Font.Height = -11
    Labels.Font.Name = 'MS Sans Serif'
    Labels.Font.Style = []
    Labels.SwitchLabel = 'State'
    InnerMargin = 5
    NumSwitches = 4
    OnChange = ktRotarySwitchPanel1Change
    OuterMargin = 5
    Setting = '1A2F'
    Switches.Height = 50
    Switches.SwitchMode = smHexadecimal
    Switches.Width = 30
    TabOrder = 0
  end
  object ktRotarySwitchPanel2: TktRotarySwitchPanel
    Left = 216
    Top = 28
    Width = 171
    Height = 76
    Labels.Font.Charset = DEFAULT_CHARSET
    Labels.Font.Color = clWindowText
    Labels.Font.Height = -11
    Labels.Font.Name = 'MS Sans Serif'
    Labels.Font.Style = []
    Labels.SwitchLabel = 'State'
    InnerMargin = 5
    NumSwitches = 4
    OnChange = ktRotarySwitchPanel2Change
    OuterMargin = 5
    PanelParams.BorderStyle = bsNone
    Setting = '1A2F'
    Switches.Height = 50
    Switches.SwitchMode = smHexadecimal
    Switches.Width = 30
    TabOrder = 1
  end
  object ktRotarySwitchPanel3: TktRotarySwitchPanel
    Left = 16
    Top = 140
    Width = 171
    Height = 76
    Labels.Font.Charset = DEFAULT_CHARSET
    Labels.Font.Color = clWindowText
    Labels.Font.Height = -11
    Labels.Font.Name = 'MS Sans Serif'
    Labels.Font.Style = []
    Labels.SwitchLabel = 'State'
    InnerMargin = 5
    NumSwitches = 4
    OnChange = ktRotarySwitchPanel3Change
    OuterMargin = 5
    PanelParams.BorderStyle = bsRaised
    Setting = '1A2F'
    Switches.Height = 50
    Switches.SwitchMode = smHexadecimal
    Switches.Width = 30
    TabOrder = 2
  end
  object ktRotarySwitchPanel4: TktRotarySwitchPanel
    Left = 216
    Top = 140
    Width = 171
    Height = 76
    Labels.Font.Charset = DEFAULT_CHARSET
    Labels.Font.Color = clWindowText
    Labels.Font.Height = -11
    Labels.Font.Name = 'MS Sans Serif'
    Labels.Font.Style = []
    Labels.SwitchLabel = 'State'
    InnerMargin = 5
    NumSwitches = 4
    OnChange = ktRotarySwitchPanel4Change
    OuterMargin = 5
    PanelParams.BorderStyle = bsSingle
    Setting = '1A2F'
    Switches.Height = 50
    Switches.SwitchMode = smHexadecimal
    Switches.Width = 30
    TabOrder = 3
  end
end
