#include "docs/docturing.h"

#include <algorithm>
#include <unordered_set>

#include "docs/cinta.h"
#include "procesadores/procesadorturing.h"
#include "tramora.h"

CDocTuring::CDocTuring() {
  esTraductor = 0;
  tabla.AgregarFilas(8);
  tabla.AgregarColumna();
  tabla.SetCelda(0, 0, "1");
  tabla.SetCelda(1, 0, "e0");
}

CDocTuring::~CDocTuring() {
  for (CSubmodulo* s : submodulos) delete s;
}

int CDocTuring::CantidadEstados() {
  return static_cast<int>(Estados().nombres.size());
}

int CDocTuring::CantidadTransiciones() { return tabla.CantidadColumnas(); }

void CDocTuring::CargarTransicion(CLectorLineas& lector) {
  CString linea = lector.LeerCruda();
  tabla.AgregarColumna();
  int c = tabla.CantidadColumnas() - 1;
  int j = 0;
  int inicio = 0;
  int n = linea.GetLength();
  while (inicio < n && j < tabla.CantidadFilas()) {
    int tab = linea.Find('\t', inicio);
    int fin = tab < 0 ? n : tab;
    tabla.SetCelda(j, c,
                   j == 0 ? CProcesador::EnteroATexto(c)
                          : linea.Mid(inicio, fin - inicio));
    inicio = fin + 1;
    ++j;
  }
}

CProcesador* CDocTuring::CrearProcesador() {
  return new CProcesadorTuring(this);
}

void CDocTuring::CargarEncabezado(CLectorLineas& lector) {
  lector.LeerValor();
  cantidadEstados = lector.LeerNumero();
  cantidadTransiciones = lector.LeerNumero();
  tamanoAlfabeto = lector.LeerNumero();
  cantidadCintas = lector.LeerNumero();
}

void CDocTuring::CargarCuerpo(CLectorLineas& lector) {
  // Counts never make the loader go on past the end of the file.
  lector.Ignorar();
  for (int i = 0; i < cantidadEstados && lector.QuedanLineas(); ++i)
    CargarEstado(lector);
  lector.Ignorar();
  for (int i = 0; i < cantidadCintas && lector.QuedanLineas(); ++i)
    AgregarCinta(lector.LeerCruda());
  lector.Ignorar();
  lector.Ignorar();
  tabla.Vaciar();
  tabla.AgregarFilas(5 * CantidadCintas() + 4);
  CargarTransiciones(lector, cantidadTransiciones);
  lector.Ignorar();
  LeerLista(lector, tamanoAlfabeto, &alfabeto, false);
  estadoFinal = lector.LeerValor();
  lector.Ignorar();
  int k = lector.LeerNumero();
  for (int i = 0; i < k && lector.QuedanLineas(); ++i) {
    // Name, a tab, the path; a line without a tab is a name alone.
    CString linea = lector.LeerCruda();
    int tab = linea.Find('\t');
    CString nombre = tab < 0 ? linea : linea.Left(tab);
    CString archivo = tab < 0 ? CString() : linea.Mid(tab);
    AgregarSubmodulo(nombre.Trim(), archivo.Trim());
  }
}

void CDocTuring::CargarEstado(CLectorLineas& lector) { lector.Ignorar(); }

void CDocTuring::CargarTransiciones(CLectorLineas& lector, int n) {
  for (int i = 0; i < n && lector.QuedanLineas(); ++i) CargarTransicion(lector);
}

void CDocTuring::AgregarCinta(const CString& nombre) {
  int a = CantidadCintas();
  maquina.AgregarCinta(nombre);
  tabla.InsertarFila(a + 2);
  tabla.InsertarFila(3 * a + 3);
  tabla.InsertarFila(3 * a + 4);
}

void CDocTuring::AgregarSubmodulo(const CString& nombre,
                                  const CString& archivo) {
  submodulos.AddTail(new CSubmodulo(nombre, archivo));
}

void CDocTuring::RecolectarEstados(CStringList& lista) {
  std::vector<CString> nombres;
  std::unordered_set<CString, CStringHash> vistos;
  for (const CString& s : lista) {
    nombres.push_back(s);
    vistos.insert(s);
  }
  for (int fila : {1, 3 * CantidadCintas() + 2}) {
    const CFila* f = tabla.GetFila(fila);
    if (!f) continue;
    for (const CString& celda : *f) {
      CString nombre(celda);
      nombre.Trim();
      if (!nombre.IsEmpty() && vistos.insert(nombre).second)
        nombres.push_back(nombre);
    }
  }
  nombres.erase(std::remove_if(nombres.begin(), nombres.end(),
                               [](const CString& s) {
                                 return !s.IsEmpty() && s[0] == '@';
                               }),
                nombres.end());
  // Stable, as inserting each entry before the first greater one is.
  std::stable_sort(nombres.begin(), nombres.end());
  lista.RemoveAll();
  for (CString& s : nombres) lista.AddTail(s);
}

int CDocTuring::DividirReferencia(const CString& texto, CString& primero,
                                  CString& segundo, CString& tercero) {
  return RecuperarEstadosSubmodulos(texto, primero, segundo, tercero);
}

const CDocTuring::Numeracion& CDocTuring::Estados() {
  Numeracion& n = numeracion_;
  if (n.valida && n.modificaciones == tabla.GetModificaciones() &&
      n.cintas == CantidadCintas())
    return n;
  CStringList lista;
  RecolectarEstados(lista);
  n.nombres.assign(lista.begin(), lista.end());
  n.posiciones.clear();
  for (size_t i = 0; i < n.nombres.size(); ++i)
    n.posiciones.emplace(n.nombres[i], static_cast<int>(i));
  n.modificaciones = tabla.GetModificaciones();
  n.cintas = CantidadCintas();
  n.valida = true;
  return n;
}

int CDocTuring::PosicionDeEstado(const CString& nombre) {
  const Numeracion& n = Estados();
  auto it = n.posiciones.find(nombre);
  return it == n.posiciones.end() ? -1 : it->second;
}

CString CDocTuring::NombreDeEstado(int posicion) {
  const Numeracion& n = Estados();
  if (posicion < 0 || posicion >= static_cast<int>(n.nombres.size()))
    return CString();
  return n.nombres[static_cast<size_t>(posicion)];
}
