// The Turing-machine document: its table, the state numbering and its
// loading, submodules included. This file's external interface is
// docs/docturing.h (internal).
#include "docs/docturing.h"

#include <algorithm>
#include <string>

#include "docs/cinta.h"
#include "plataforma/codificacion.h"
#include "plataforma/texto.h"
#include "procesadores/procesadorturing.h"

int CIndiceNombres::Buscar(const CString& nombre) const {
  if (ranuras_.empty()) return -1;
  return ranuras_[Lugar(nombre, Hash(nombre))].posicion;
}

bool CIndiceNombres::Indexar(int posicion) {
  if (2 * (usadas_ + 1) > ranuras_.size()) Crecer();
  const CString& nombre = (*nombres_)[static_cast<size_t>(posicion)];
  uint32_t hash = Hash(nombre);
  Ranura& r = ranuras_[Lugar(nombre, hash)];
  if (r.posicion >= 0) return false;
  r.hash = hash;
  r.posicion = posicion;
  ++usadas_;
  return true;
}

void CIndiceNombres::Vaciar() {
  ranuras_.clear();
  usadas_ = 0;
}

size_t CIndiceNombres::Lugar(const CString& nombre, uint32_t hash) const {
  size_t mascara = ranuras_.size() - 1;
  for (size_t i = hash & mascara;; i = (i + 1) & mascara) {
    const Ranura& r = ranuras_[i];
    if (r.posicion < 0) return i;
    if (r.hash == hash &&
        (*nombres_)[static_cast<size_t>(r.posicion)] == nombre)
      return i;
  }
}

void CIndiceNombres::Crecer() {
  std::vector<Ranura> viejas(std::max<size_t>(16, 2 * ranuras_.size()));
  viejas.swap(ranuras_);
  size_t mascara = ranuras_.size() - 1;
  for (const Ranura& r : viejas) {
    if (r.posicion < 0) continue;
    size_t i = r.hash & mascara;
    while (ranuras_[i].posicion >= 0) i = (i + 1) & mascara;
    ranuras_[i] = r;
  }
}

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

CTablaExcesiva::CTablaExcesiva(const CString& archivo, long long maximo)
    : CArchiveException(badSchema, archivo), maximo_(maximo) {}

CString CTablaExcesiva::Mensaje() const {
  // Written like the platform's own messages: UTF-8 in, Windows-1252 out.
  CString r;
  r.Format(
      "%s: tabla de transiciones demasiado grande para el archivo "
      "(más de %s celdas)",
      m_strFileName, std::to_string(maximo_).c_str());
  CString salida;
  Utf8ACp1252(r.Std(), &salida);
  return salida;
}

long long CDocTuring::celdasLibres = 1LL << 20;

void CDocTuring::CargarTransicion(CLectorLineas& lector) {
  CString linea = lector.LeerCruda();
  long long celdas = static_cast<long long>(tabla.CantidadColumnas() + 1) *
                     tabla.CantidadFilas();
  long long limite =
      std::max(celdasLibres, kCeldasPorByte * lector.BytesLeidos());
  if (celdas > limite) throw new CTablaExcesiva(lector.NombreArchivo(), limite);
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
  // The table is laid out anew for the tapes read, so the tapes go to the
  // machine alone: AgregarCinta's row insertions, each a shift of the rows
  // after it, would make many tapes cost their square.
  for (int i = 0; i < cantidadCintas && lector.QuedanLineas(); ++i)
    maquina.AgregarCinta(lector.LeerCruda());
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
  submodulos.AddTail(new CSubmodulo(nombre, archivo, &lecturas));
}

void CDocTuring::RecolectarEstados(CStringList& lista) {
  std::vector<CString> nombres(lista.begin(), lista.end());
  Recolectar(nombres);
  lista.RemoveAll();
  for (const CString& s : nombres) lista.AddTail(s);
}

void CDocTuring::Recolectar(std::vector<CString>& nombres) {
  CIndiceNombres vistos(&nombres);
  // Entries already there stay, repeated ones too.
  for (size_t i = 0; i < nombres.size(); ++i)
    vistos.Indexar(static_cast<int>(i));
  auto Agregar = [&](const CString& celda) {
    CString nombre(celda);
    nombre.Trim();
    if (nombre.IsEmpty()) return;
    nombres.push_back(std::move(nombre));
    if (!vistos.Indexar(static_cast<int>(nombres.size() - 1)))
      nombres.pop_back();
  };
  // The list ends up sorted, so the order in which the names are met does
  // not show: the two rows are walked side by side, column by column, the
  // order in which a big table's cells lie in memory.
  const CFila* actual = tabla.GetFila(1);
  const CFila* siguiente = tabla.GetFila(3 * CantidadCintas() + 2);
  POSITION a = actual ? actual->GetHeadPosition() : nullptr;
  POSITION s = siguiente ? siguiente->GetHeadPosition() : nullptr;
  while (a || s) {
    if (a) Agregar(actual->GetNext(a));
    if (s) Agregar(siguiente->GetNext(s));
  }
  nombres.erase(std::remove_if(nombres.begin(), nombres.end(),
                               [](const CString& s) {
                                 return !s.IsEmpty() && s[0] == '@';
                               }),
                nombres.end());
  // Stable, as inserting each entry before the first greater one is.
  std::stable_sort(nombres.begin(), nombres.end());
}

int CDocTuring::DividirReferencia(const CString& texto, CString& primero,
                                  CString& segundo, CString& tercero) {
  return SepararTresCampos(texto, primero, segundo, tercero);
}

const CDocTuring::Numeracion& CDocTuring::Estados() {
  Numeracion& n = numeracion_;
  if (n.valida && n.modificaciones == tabla.GetModificaciones() &&
      n.cintas == CantidadCintas())
    return n;
  n.nombres.clear();
  Recolectar(n.nombres);
  n.posiciones.Vaciar();
  for (size_t i = 0; i < n.nombres.size(); ++i)
    n.posiciones.Indexar(static_cast<int>(i));
  n.modificaciones = tabla.GetModificaciones();
  n.cintas = CantidadCintas();
  n.valida = true;
  return n;
}

int CDocTuring::PosicionDeEstado(const CString& nombre) {
  return Estados().posiciones.Buscar(nombre);
}

CString CDocTuring::NombreDeEstado(int posicion) {
  const Numeracion& n = Estados();
  if (posicion < 0 || posicion >= static_cast<int>(n.nombres.size()))
    return CString();
  return n.nombres[static_cast<size_t>(posicion)];
}
