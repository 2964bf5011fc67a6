// The Turing machine's textual definition. This file's external interface
// is CProcesadorTuring, declared in procesadores/procesadorturing.h
// (internal).
#include "procesadores/procesadorturing.h"

#include <climits>
#include <string>
#include <vector>

#include "docs/cinta.h"

CProcesadorTuring::CProcesadorTuring(CDocTuring* documento)
    : CProcesador(documento) {
  // The base constructor ran only its own Inicializar; this call reaches the override below and
  // sets turing and modulos, which the writers use.
  Inicializar(documento);
}

CProcesadorTuring::~CProcesadorTuring() = default;

void CProcesadorTuring::Inicializar(CDocAutomata* doc) {
  CProcesador::Inicializar(doc);
  // doc must be a CDocTuring: the cast is not checked.
  turing = static_cast<CDocTuring*>(doc);
  modulos = &turing->GetSubmodulos();
}

CString CProcesadorTuring::GetSalida() { return CString(); }

// Writes the same entries in the same order as EscribirEncabezadoAutomata, with the translator,
// final state and translation values fixed.
void CProcesadorTuring::EscribirEncabezado() {
  int t = turing->CantidadCintas();
  int finales = 0;
  cantidadEstados = ContarEstados(finales);
  int n = ContarTransiciones();
  ArmarIndiceEstados();
  Agregar("TIPO\t\t2 \n");
  Agregar("");
  Agregar("TRADUCTOR\t0\n");
  EscribirCuenta("ESTADOS\t\t", cantidadEstados);
  EscribirCuenta("ALFABETO\t", alfabeto->GetCount());
  EscribirCuenta("TRANSICIONES\t", n);
  // Constant because EscribirFinales always writes exactly one index; the count in finales is not
  // used.
  Agregar("FINALES\t\t 1\n");
  Agregar("TRADUCCION\t0\n");
  EscribirCuenta("CINTAS\t\t", t);
  EscribirMarcas(CString(" ") + kPalabraVacia + " ");
  EscribirInicial();
  EscribirCuenta("MODULOS\t", modulos->GetCount());
}

// Differs from the base in writing all the tapes in place of the single input tape, and in adding
// the modules at the end.
void CProcesadorTuring::EscribirCuerpo() {
  EscribirAlfabeto();
  EscribirCintas();
  EscribirTransiciones();
  EscribirFinales();
  EscribirTraduccion();
  EscribirModulos();
}

void CProcesadorTuring::EscribirFinales() {
  Agregar("#FINALES:\n");
  EscribirCuenta("", IndiceDeNombre(turing->GetEstadoFinal()));
}

void CProcesadorTuring::EscribirTransiciones() {
  // Row 1 holds the current state, the last row the destination, and between them lie three rows
  // per tape. Two tapes give 9: rows 2 to 7 for the tapes and row 8 for the destination.
  int filas = 3 * turing->CantidadCintas() + 3;
  Agregar("#TRANSICIONES \n");
  const CTabla& tabla = turing->GetTabla();
  // Rows 1 .. filas-1 are walked side by side, one cell of each per column:
  // a big table's cells are then read in the order they were made, without
  // a lookup per cell.
  std::vector<const CFila*> fila;
  std::vector<POSITION> pos;
  for (int k = 0; k < filas; ++k) {
    // The null for row 0, which is not written, keeps each position in the vector equal to its row
    // number.
    fila.push_back(k > 0 ? tabla.GetFila(k) : nullptr);
    pos.push_back(fila.back() ? fila.back()->GetHeadPosition() : nullptr);
  }
  const CString vacia;
  // Every call moves its row one column on, so each row must be asked exactly once per column or
  // the rows fall out of step. A missing or short row yields the empty text.
  auto Siguiente = [&](int k) -> const CString& {
    size_t i = static_cast<size_t>(k);
    return pos[i] ? fila[i]->GetNext(pos[i]) : vacia;
  };
  std::string entrada;  // built here, so that each entry is allocated once
  for (int c = 0; c < tabla.CantidadColumnas(); ++c) {
    const CString& actual = Siguiente(1);
    const CString& destino = Siguiente(filas - 1);
    entrada = EnteroATexto(IndiceDeNombre(actual)).Std();
    entrada += '\t';
    // The destination is the last row but the second field, and TraducirDestino adds the tab
    // itself. With one tape, states 0 and 1 and cells x, y, z, the entry is "0\t1\tx\ty\tz\t\n".
    entrada += TraducirDestino(c, filas, destino).Std();
    for (int k = 2; k <= filas - 2; ++k) {
      entrada += Siguiente(k).Std();
      entrada += '\t';
    }
    entrada += '\n';
    AgregarTexto(entrada);
  }
}

// Defined only because the base declares it pure: the transitions are written from the table,
// column by column.
void CProcesadorTuring::EscribirTransicion(CTransicion*) {}

// Asks the document and not the element list, so the count kept for EstadosEnLista is left alone.
int CProcesadorTuring::ContarEstados(int& finales) {
  finales = turing->GetEstadoFinal().IsEmpty() ? 0 : 1;
  return turing->CantidadEstados();
}

int CProcesadorTuring::ContarTransiciones() {
  return turing->CantidadTransiciones();
}

// States here are known by position, so each one's index doubles as its id.
void CProcesadorTuring::ArmarIndiceEstados() {
  PrepararIndiceEstados();
  for (int i = 0; i < cantidadEstados; ++i)
    indiceEstados[static_cast<size_t>(i)] = i;
}

int CProcesadorTuring::GetIndiceInicial() {
  return IndiceDeNombre(turing->GetNombreEstadoInicial());
}

CString CProcesadorTuring::GetNombreEstado(int n) {
  return n <= 0 ? CString() : turing->NombreDeEstado(n - 1);
}

int CProcesadorTuring::IndiceDeNombre(const CString& nombre) {
  return turing->PosicionDeEstado(nombre);
}

CString CProcesadorTuring::TraducirDestino(int c, int filas,
                                           const CString& texto) {
  CString campo;
  if (!texto.IsEmpty() && texto[0] == '@') {
    campo = TraducirLlamada(texto);
  } else {
    int i = IndiceDeNombre(turing->GetTabla().Celda(filas - 1, c));
    // An unknown name leaves the field empty, but its tab is still added below, so the later
    // fields keep their places.
    if (i != -1) campo = EnteroATexto(i);
  }
  return campo + "\t";
}

// Turns the state names of a call into indices. If S names two states numbered 0 and 1, "@M(S(x))"
// has "S(x)" as interior and "x" as argumentos, and becomes "@M(0,1,(x))". A text lacking either
// opening bracket is returned as it is.
CString CProcesadorTuring::TraducirLlamada(const CString& texto) {
  int p = texto.Find('(');
  if (p < 0) return texto;
  CString cabeza = texto.Left(p);
  // Between the first "(" and the last character (the closing one).
  CString interior = texto.Mid(p + 1, texto.GetLength() - p - 2);
  int q = interior.Find('(');
  if (q < 0) return texto;
  CString estados = interior.Left(q);
  CString argumentos = interior.Mid(q + 1, interior.GetLength() - q - 2);
  CString a, b, c;
  turing->DividirReferencia(estados, a, b, c);
  CString numeros =
      EnteroATexto(IndiceDeNombre(a)) + "," + EnteroATexto(IndiceDeNombre(b));
  if (!c.IsEmpty()) numeros += "," + EnteroATexto(IndiceDeNombre(c));
  return cabeza + "(" + numeros + ",(" + argumentos + "))";
}

void CProcesadorTuring::EscribirCintas() {
  Agregar("#CINTAS:\n");
  for (const CCinta* cinta : turing->GetMaquina().GetCintas())
    EscribirCinta(cinta);
}

void CProcesadorTuring::EscribirCinta(const CCinta* cinta) {
  // A tape T of three cells starts with "T\t3\n"; the count tells where its cells end and the next
  // tape begins.
  EscribirCuenta(cinta->GetNombre() + "\t", cinta->CantidadCeldas());
  for (const CString& celda : cinta->GetCeldas()) Agregar(celda + "\n");
}

void CProcesadorTuring::EscribirModulos() {
  Agregar("#MODULOS\n");
  for (const CSubmodulo* s : *modulos)
    Agregar(s->GetNombre() + "\t" + s->GetArchivo());
}

void CProcesadorTuring::ProcesarResultado() {
  CProcesador::ProcesarResultado();
  std::vector<CString> lineas = ExtraerResultado();
  for (CString& l : lineas) l = TraducirLineaResultado(l);
  DevolverInvertido(lineas);
}

namespace {

// The definition index written in a result field, made the 1-based count
// that GetNombreEstado takes; 0 (no name) when it cannot be one.
int CuentaDeIndice(const CString& campo) {
  int indice = EnteroDeTexto(campo);
  // Field "0" gives 1, the first state for GetNombreEstado. INT_MAX is ruled out because adding 1
  // would overflow.
  return indice < 0 || indice == INT_MAX ? 0 : indice + 1;
}

}  // namespace

CString CProcesadorTuring::TraducirLineaResultado(const CString& linea) {
  int p1 = linea.Find('\t');
  if (p1 < 0) return linea;
  int p2 = linea.ReverseFind('\t');
  CString primero = GetNombreEstado(CuentaDeIndice(linea.Left(p1)));
  CString ultimo = GetNombreEstado(CuentaDeIndice(linea.Mid(p2 + 1)));
  // On reaching the final state the rest of the line is replaced by a blank layout built from the
  // tape names. With one tape A and final state f it is "f\tA\t \tA\t \t \t \t".
  if (primero == turing->GetEstadoFinal()) {
    CString r = primero + "\t";
    const CListaCintas& cintas = turing->GetMaquina().GetCintas();
    for (const CCinta* cinta : cintas) r += cinta->GetNombre() + "\t \t";
    for (const CCinta* cinta : cintas) r += cinta->GetNombre() + "\t \t \t";
    return r + " \t";
  }
  // With a single tab p1 equals p2 and the length would be -1, so the middle is left empty.
  // Otherwise it is copied with its inner tabs: "0\ta\tb\t1" keeps "a\tb" between the two names.
  CString medio = p2 > p1 ? linea.Mid(p1 + 1, p2 - p1 - 1) : CString();
  return primero + "\t" + medio + "\t" + ultimo;
}
