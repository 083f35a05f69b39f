[Settings]
Name=Freitagsturnier
Sex=0
Mode=1
GameSort=1
Freilose=2
Looser=1

[Automaten]
0=Gerät 2
1=Unbekannt
2=Gerät 1

[Player]
0=17
1=abc
2=5

[Player_Data0]
Name=Müller Hans

[Player_Data1]
Name=Meier Eva

[Player_Data2]
Name=Grün Otto

[Price]
Start=9,90
Complete=99.5
Currency=€
1=60
2=40
3=0
