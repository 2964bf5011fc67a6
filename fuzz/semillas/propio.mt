Tipo: Maquina de Turing
Estados: 2147483647
Transiciones: 1
Alfabeto: 0
Cantidad de cintas: 1
Estados:
q0
Cintas:
C


0	q0	a	b	R	q0
Alfabeto:
Final: q0
Modulos:
1
Yo	m.mt