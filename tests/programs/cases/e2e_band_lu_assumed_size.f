C     Banded LU without pivoting in LAPACK-style band storage, and
C     a Gauss-Seidel check, with assumed-size arrays.
      SUBROUTINE BANDLU(N, KL, KU, AB, LDAB, INFO)
      IMPLICIT NONE
      INTEGER N, KL, KU, LDAB, INFO
      DOUBLE PRECISION AB(LDAB, *)
      INTEGER J, I, K, IMAX
      DOUBLE PRECISION PIV
      INFO = 0
      DO 30 K = 1, N - 1
         PIV = AB(KU + 1, K)
         IF (PIV .EQ. 0.0D0) THEN
            INFO = K
            RETURN
         END IF
         IMAX = MIN(N, K + KL)
         DO 20 I = K + 1, IMAX
            AB(KU + 1 + I - K, K) = AB(KU + 1 + I - K, K) / PIV
            DO 10 J = K + 1, MIN(N, K + KU)
               AB(KU + 1 + I - J, J) = AB(KU + 1 + I - J, J)
     &              - AB(KU + 1 + I - K, K) * AB(KU + 1 + K - J, J)
   10       CONTINUE
   20    CONTINUE
   30 CONTINUE
      END

      SUBROUTINE BANDSV(N, KL, KU, AB, LDAB, B)
      IMPLICIT NONE
      INTEGER N, KL, KU, LDAB
      DOUBLE PRECISION AB(LDAB, *), B(*)
      INTEGER I, J
      DO 20 I = 2, N
         DO 10 J = MAX(1, I - KL), I - 1
            B(I) = B(I) - AB(KU + 1 + I - J, J) * B(J)
   10    CONTINUE
   20 CONTINUE
      DO 40 I = N, 1, -1
         DO 30 J = I + 1, MIN(N, I + KU)
            B(I) = B(I) - AB(KU + 1 + I - J, J) * B(J)
   30    CONTINUE
         B(I) = B(I) / AB(KU + 1, I)
   40 CONTINUE
      END

      DOUBLE PRECISION FUNCTION BANDMV(N, KL, KU, AB, LDAB, X, I)
      IMPLICIT NONE
      INTEGER N, KL, KU, LDAB, I, J
      DOUBLE PRECISION AB(LDAB, *), X(*)
      BANDMV = 0.0D0
      DO 10 J = MAX(1, I - KL), MIN(N, I + KU)
         BANDMV = BANDMV + AB(KU + 1 + I - J, J) * X(J)
   10 CONTINUE
      END

      PROGRAM BANDED
      IMPLICIT NONE
      INTEGER NMAX, LDAB
      PARAMETER (NMAX = 12, LDAB = 5)
      DOUBLE PRECISION AB(LDAB, NMAX), ORIG(LDAB, NMAX)
      DOUBLE PRECISION X(NMAX), B(NMAX), R, BANDMV, ERR
      INTEGER N, KL, KU, I, J, INFO
      DOUBLE PRECISION F, T
      F(T) = 1.0D0 + T * (0.5D0 - T * 0.01D0)
      N = 10
      KL = 2
      KU = 1
      DO 20 J = 1, N
         DO 10 I = 1, LDAB
            AB(I, J) = 0.0D0
   10    CONTINUE
   20 CONTINUE
      DO 40 J = 1, N
         DO 30 I = MAX(1, J - KU), MIN(N, J + KL)
            IF (I .EQ. J) THEN
               AB(KU + 1, J) = 6.0D0 + DBLE(J) / 4.0D0
            ELSE
               AB(KU + 1 + I - J, J) = -1.0D0 / DBLE(ABS(I - J) + 1)
            END IF
   30    CONTINUE
   40 CONTINUE
      DO 50 J = 1, N
         X(J) = F(DBLE(J))
   50 CONTINUE
      DO 60 I = 1, N
         B(I) = BANDMV(N, KL, KU, AB, LDAB, X, I)
   60 CONTINUE
      WRITE (*, 100) (B(I), I = 1, N)
  100 FORMAT (' RHS: ', 5F11.6 / (6X, 5F11.6))
      DO 70 J = 1, N
         DO 65 I = 1, LDAB
            ORIG(I, J) = AB(I, J)
   65    CONTINUE
   70 CONTINUE
      CALL BANDLU(N, KL, KU, AB, LDAB, INFO)
      WRITE (*, '(A, I3)') ' INFO', INFO
      CALL BANDSV(N, KL, KU, AB, LDAB, B)
      ERR = 0.0D0
      DO 80 I = 1, N
         ERR = MAX(ERR, ABS(B(I) - X(I)))
   80 CONTINUE
      WRITE (*, 110) (B(I), I = 1, N)
  110 FORMAT (' X:   ', 5F11.6 / (6X, 5F11.6))
      WRITE (*, '(A, L2)') ' ERROR SMALL', ERR .LT. 1.0D-12
      WRITE (*, 120) ((AB(I, J), J = 1, 4), I = 1, LDAB - 1)
  120 FORMAT (' FACTORS'/(4F10.5))
      R = 0.0D0
      DO 90 I = 1, N
         R = R + BANDMV(N, KL, KU, ORIG, LDAB, B, I) ** 2
   90 CONTINUE
      WRITE (*, '(A, F12.5)') ' NORM2 B', SQRT(R)
      AB(KU + 1, 3) = 0.0D0
      CALL BANDLU(N, KL, KU, AB, LDAB, INFO)
      WRITE (*, '(A, I3)') ' ZERO PIVOT AT', INFO
      END
