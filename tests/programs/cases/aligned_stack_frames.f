C     THE ALIGNED-STACK PROLOGUE: EBX ADDRESSES THE LOCALS, SO NO VALUE
C     MAY TAKE IT (LOOP INDEXES, ADDRESSES AND SUMS IN A BUSY LOOP NEST).
      PROGRAM ALSTK
      DOUBLE PRECISION A(6,6), X(6), S
      INTEGER I, J, K, IP(6)
      DO 20 J = 1, 6
         DO 10 I = 1, 6
            A(I,J) = 1.0D0 / DBLE(I + J - 1)
   10    CONTINUE
         X(J) = DBLE(J)
         IP(J) = 7 - J
   20 CONTINUE
      S = 0.0D0
      DO 40 K = 1, 6
         DO 30 I = K, 6
            S = S + A(I, IP(K)) * X(I) - A(K, I)
   30    CONTINUE
   40 CONTINUE
      WRITE (*, '(1X, F14.8, F10.6, I3)') S, A(2,3), IP(2)
      CALL SCALE(A, 6, 6, 2.0D0)
      WRITE (*, '(1X, 3F10.6)') A(1,1), A(6,6), A(3,4)
      END
C
      SUBROUTINE SCALE(A, LD, N, F)
      INTEGER LD, N, I, J
      DOUBLE PRECISION A(LD, N), F, T(6)
      DO 20 J = 1, N
         T(J) = F * DBLE(J)
         DO 10 I = 1, N
            A(I, J) = A(I, J) * T(J) + T(1)
   10    CONTINUE
   20 CONTINUE
      END
