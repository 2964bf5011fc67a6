Tipo: Maquina de Turing
Estados: 2
Transiciones: 3
Alfabeto: 2
Cintas: 2
Estados:
q0
q1
Cintas:
A
B
Transiciones:
Numero	Estado
0	q0	a	b	a	D	b	I	q1
1	q1	b	b	b	D	b	D	@T(q0,q1,q0,(a,b))
2	q1							@P(q1,q0,(x))	extra
Alfabeto:
a
b
Final: q1
Submodulos:
Cantidad: 8
T	s1.mt
P	 s2.mt 
F	s3.mt
M	m.mt
X	falta.mt
D	carpeta
Q	tuberia
solo
#ARCHIVO
tipo: Maquina de Turing
cintas:
X1
X2
cantidad de cintas: 3
Tipo: Pila
#ARCHIVO
Tipo: Pila
Estados: 0
Transiciones: 0
Es traductor: No
Alfabeto: 0
Traduccion: 0
Pila: 1
Inicial: Z
#ARCHIVO
TIPO:Finito
CANTIDAD DE CINTAS: 2
CINTAS
Y1
Y2
