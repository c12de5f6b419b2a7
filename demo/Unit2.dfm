object Form2: TForm2
  Left = 256
  Top = 156
  Width = 414
  Height = 252
  Caption = 'TktRotarySwitch Demo'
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
    Width = 298
    Height = 13
    Caption = 'Left-click to increase a switches value, right-click to decrease it'
  end
  object Label2: TLabel
    Left = 16
    Top = 128
    Width = 65
    Height = 13
    Caption = 'decimal mode'
  end
  object Label3: TLabel
    Left = 216
    Top = 128
    Width = 46
    Height = 13
    Caption = 'hex mode'
  end
  object ktRotarySwitch1: TktRotarySwitch
    Left = 24
    Top = 40
    Width = 40
    Height = 70
    OnChange = ktRotarySwitch1Change
    Position = 4
    TabOrder = 0
    TabStop = True
  end
  object ktRotarySwitchPanel1: TktRotarySwitchPanel
    Left = 88
    Top = 40
    Width = 294
    Height = 76
    Labels.Font.Charset = DEFAULT_CHARSET
    Labels.Font.Color = clWindowText
    Labels.Font.Height = -11
    Labels.Font.Name = 'MS Sans Serif'
    Labels.Font.Style = []
    Labels.SwitchLabel = 'State'
    InnerMargin = 5
    NumSwitches = 8
    OnChange = ktRotarySwitchPanel1Change
    OuterMargin = 5
    Setting = '104A022F'
    Switches.Height = 50
    Switches.SwitchMode = smHexadecimal
    Switches.Width = 30
    TabOrder = 1
  end
  object Edit1: TEdit
    Left = 82
    Top = 168
    Width = 241
    Height = 21
    TabOrder = 2
  end
end
