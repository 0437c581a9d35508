C     THE ALIGNED-STACK PROLOGUE WITHOUT A FRAME POINTER: THE LOCALS ARE
C     ADDRESSED FROM THE ALIGNED ESP, THE DUMMY ARGUMENTS FROM EBP.
      PROGRAM ALOMIT
      DOUBLE PRECISION D(8), E(8), R(8), X(8)
      INTEGER I
      DO 10 I = 1, 8
         D(I) = 4.0D0
         E(I) = -1.0D0
         R(I) = DBLE(I)
   10 CONTINUE
      CALL TRISOL(8, E, D, E, R, X)
      WRITE (*, '(1X, 4F14.9)') X
      WRITE (*, '(1X, I6)') ISUMSQ(5, 3)
      END
C
      SUBROUTINE TRISOL(N, A, B, C, R, X)
      INTEGER N, I
      DOUBLE PRECISION A(N), B(N), C(N), R(N), X(N), W(8), G(8), DEN
      DEN = B(1)
      X(1) = R(1) / DEN
      DO 10 I = 2, N
         G(I) = C(I-1) / DEN
         DEN = B(I) - A(I) * G(I)
         X(I) = (R(I) - A(I) * X(I-1)) / DEN
         W(I) = DEN
   10 CONTINUE
      DO 20 I = N - 1, 1, -1
         X(I) = X(I) - G(I+1) * X(I+1)
   20 CONTINUE
      END
C
      INTEGER FUNCTION ISUMSQ(N, M)
      INTEGER N, M, I
      ISUMSQ = 0
      DO 10 I = M, N * M, M
         ISUMSQ = ISUMSQ + I * I
   10 CONTINUE
      END
