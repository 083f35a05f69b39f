[Settings]
Name=Frühjahrs-Cup
Sex=0
Mode=1
Spacing=1
GameSort=0
Freilose=2

[Automaten]
0=Automat 1
1=Automat 2

[Player]
0=12
1=7
2=x

[Player_Data0]
Name=Müller Jürgen

[Player_Data1]
Name=Weiß Anna

[Player_Data2]
Name=Groß Karl

[Price]
Start=9,90
Complete=29,70
Currency=€
1=50
2=30
3=20
4=0
5=0
