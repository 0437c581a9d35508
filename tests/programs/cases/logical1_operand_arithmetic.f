C     Arithmetic on two LOGICAL*1 operands is computed as integers (with a
C     warning) whatever the target: INTEGER, REAL, COMPLEX or LOGICAL*1.
      PROGRAM L1ARIT
      LOGICAL*1 V, U, L
      COMPLEX W
      READ(5,*) V, U
      I = V * V
      J = V + U
      X = V - U
      W = V * U
      L = V * V
      WRITE(6,'(1X,2I4,F6.1,2F6.1,L2)') I, J, X, W, L
      END
