// The engine's end of the execution exchange: requests read, runs answered.
// This file's external interface is motor/intercambio.h.
#include "motor/intercambio.h"

CServidorMotor::CServidorMotor(CArchive* entrada, CArchive* salida,
                               CFuenteSubmodulos* fuente)
    : entrada_(entrada), salida_(salida), fuente_(fuente) {}

// One exchange runs in fixed steps: read the whole list, check and run it, then write marker,
// verdict line and result list. Problems with the request or definition become an ERROR verdict,
// so the reply keeps the same shape.
bool CServidorMotor::Atender() {
  CStringList pedido;
  try {
    pedido.Serialize(*entrada_);
  } catch (CArchiveException* e) {
    bool fin = e->m_cause == CArchiveException::endOfFile;
    // Rethrows the same exception object, so deleting it falls to whoever catches it; only the
    // end-of-file one is deleted here.
    if (!fin) throw;
    e->Delete();
    return false;
  }
  CString veredicto;
  CStringList resultado;
  CString error;
  CMaquinaMotor maquina;
  if (pedido.IsEmpty() || pedido.GetTail() != "EJECUTAR_MAQUINA\n") {
    veredicto = "ERROR\tel pedido no termina en EJECUTAR_MAQUINA";
  } else if (!LeerDefinicion(pedido, &maquina, &error)) {
    veredicto = "ERROR\t" + error;
  } else {
    CMotor motor(&maquina, fuente_);
    motor.SetLimites(limites_);
    motor.SetPilaVacia(pilaVacia_);
    if (!motor.Preparar(&error)) {
      veredicto = "ERROR\t" + error;
    } else {
      CEjecucion e = motor.Ejecutar();
      veredicto = e.veredicto == kAceptada    ? CString("ACEPTADA")
                  : e.veredicto == kRechazada ? CString("RECHAZADA")
                                              : "INDECIDIDA\t" + e.limite;
      for (const CString& l : motor.LineasDeResultado(e)) resultado.AddTail(l);
    }
  }
  // The verdict must stay on one line: a newline inside an error text would be taken for the start
  // of the list that follows.
  veredicto.Replace('\n', ' ');
  salida_->WriteString("RESULTADO_EJECUCION\n");
  salida_->WriteString(veredicto + "\n");
  resultado.Serialize(*salida_);
  // Pushes the answer out of the archive's buffer before the next read; a peer waiting for it
  // before sending more would otherwise wait forever.
  salida_->Flush();
  return true;
}

int CServidorMotor::Servir() {
  int n = 0;
  while (Atender()) ++n;
  return n;
}
