C     A small numerical library sharing one COMMON work area laid out
C     differently in each routine: Gauss-Jordan inverse, power iteration
C     and a least-squares fit through the normal equations.
      PROGRAM NUMLIB
      IMPLICIT DOUBLE PRECISION (A-H, O-Z)
      PARAMETER (N = 4, NPT = 9)
      DIMENSION A(N,N), AINV(N,N), P(N,N), XS(NPT), YS(NPT), C(3)
      COMMON /WORK/ W(200)
      COMMON /STATS/ NCALL, NFLOP
      DO 20 J = 1, N
         DO 10 I = 1, N
            A(I,J) = 1.0D0 / DBLE(I + J - 1)
   10    CONTINUE
         A(J,J) = A(J,J) + 1.0D0
   20 CONTINUE
      CALL GJINV(A, AINV, N, N, IER)
      IF (IER .NE. 0) STOP 2
      CALL MATMUL(A, AINV, P, N, N)
      ERR = 0.0D0
      DO 40 J = 1, N
         DO 30 I = 1, N
            T = P(I,J)
            IF (I .EQ. J) T = T - 1.0D0
            ERR = MAX(ERR, ABS(T))
   30    CONTINUE
   40 CONTINUE
      WRITE(6,'(1X,A,L2)') 'INVERSE OK', ERR .LT. 1.0D-12
      WRITE(6,'(1X,4F12.6)') ((AINV(I,J), J = 1, N), I = 1, N)
      CALL POWER(A, N, N, EIG, ITS)
      WRITE(6,'(1X,A,F14.10,A,I4)') 'LARGEST EIGENVALUE', EIG,
     &   '  ITERATIONS', ITS
      DO 50 I = 1, NPT
         XS(I) = DBLE(I - 5) * 0.5D0
         YS(I) = 1.5D0 - 0.75D0 * XS(I) + 0.25D0 * XS(I)**2
     &         + 0.01D0 * (-1.0D0)**I
   50 CONTINUE
      CALL LSQ2(XS, YS, NPT, C)
      WRITE(6,'(1X,A,3F12.7)') 'FIT', C
      WRITE(6,'(1X,A,2I6)') 'CALLS FLOPS', NCALL, NFLOP
      END
C
      SUBROUTINE GJINV(A, B, LDA, N, IER)
C     Gauss-Jordan with partial pivoting on an augmented copy in /WORK/
      IMPLICIT DOUBLE PRECISION (A-H, O-Z)
      DIMENSION A(LDA,*), B(LDA,*)
      COMMON /WORK/ G(10, 20)
      COMMON /STATS/ NCALL, NFLOP
      NCALL = NCALL + 1
      IER = 0
      M = 2 * N
      DO 20 I = 1, N
         DO 10 J = 1, N
            G(I,J) = A(I,J)
            G(I,J+N) = 0.0D0
   10    CONTINUE
         G(I,I+N) = 1.0D0
   20 CONTINUE
      DO 80 K = 1, N
         IP = K
         PMAX = ABS(G(K,K))
         DO 30 I = K + 1, N
            IF (ABS(G(I,K)) .GT. PMAX) THEN
               PMAX = ABS(G(I,K))
               IP = I
            END IF
   30    CONTINUE
         IF (PMAX .EQ. 0.0D0) THEN
            IER = K
            RETURN
         END IF
         IF (IP .NE. K) THEN
            DO 40 J = 1, M
               T = G(K,J)
               G(K,J) = G(IP,J)
               G(IP,J) = T
   40       CONTINUE
         END IF
         PIV = G(K,K)
         DO 50 J = 1, M
   50    G(K,J) = G(K,J) / PIV
         DO 70 I = 1, N
            IF (I .EQ. K) GO TO 70
            F = G(I,K)
            DO 60 J = 1, M
               G(I,J) = G(I,J) - F * G(K,J)
               NFLOP = NFLOP + 2
   60       CONTINUE
   70    CONTINUE
   80 CONTINUE
      DO 100 J = 1, N
         DO 90 I = 1, N
   90    B(I,J) = G(I,J+N)
  100 CONTINUE
      END
C
      SUBROUTINE MATMUL(A, B, C, LDA, N)
      DOUBLE PRECISION A(LDA,N), B(LDA,N), C(LDA,N), S
      COMMON /STATS/ NCALL, NFLOP
      NCALL = NCALL + 1
      DO 30 J = 1, N
         DO 20 I = 1, N
            S = 0.0D0
            DO 10 K = 1, N
               S = S + A(I,K) * B(K,J)
   10       CONTINUE
            C(I,J) = S
            NFLOP = NFLOP + 2 * N
   20    CONTINUE
   30 CONTINUE
      END
C
      SUBROUTINE POWER(A, LDA, N, EIG, ITS)
C     Power iteration; the two vectors live in /WORK/ as X and Y
      IMPLICIT DOUBLE PRECISION (A-H, O-Z)
      DIMENSION A(LDA,*)
      COMMON /WORK/ X(100), Y(100)
      COMMON /STATS/ NCALL, NFLOP
      NCALL = NCALL + 1
      DO 10 I = 1, N
   10 X(I) = 1.0D0
      EIG = 0.0D0
      DO 60 ITS = 1, 500
         DO 30 I = 1, N
            S = 0.0D0
            DO 20 J = 1, N
   20       S = S + A(I,J) * X(J)
            Y(I) = S
   30    CONTINUE
         YN = 0.0D0
         DO 40 I = 1, N
   40    YN = MAX(YN, ABS(Y(I)))
         DO 50 I = 1, N
   50    X(I) = Y(I) / YN
         IF (ABS(YN - EIG) .LT. 1.0D-13 * YN) GO TO 70
         EIG = YN
   60 CONTINUE
      ITS = -1
   70 EIG = YN
      END
C
      SUBROUTINE LSQ2(X, Y, NPT, C)
C     Normal equations of a quadratic fit, solved with GJINV; the 3x3
C     system sits in /WORK/ at an offset past GJINV's own area
      IMPLICIT DOUBLE PRECISION (A-H, O-Z)
      DIMENSION X(NPT), Y(NPT), C(3)
      COMMON /WORK/ SKIP(150), AN(3,3), ANI(3,3), RHS(3), PAD(29)
      DO 20 J = 1, 3
         RHS(J) = 0.0D0
         DO 10 K = 1, 3
   10    AN(J,K) = 0.0D0
   20 CONTINUE
      DO 40 I = 1, NPT
         DO 30 J = 1, 3
            RHS(J) = RHS(J) + Y(I) * X(I)**(J-1)
            DO 30 K = 1, 3
               AN(J,K) = AN(J,K) + X(I)**(J+K-2)
   30    CONTINUE
   40 CONTINUE
      CALL GJINV(AN, ANI, 3, 3, IER)
      DO 60 J = 1, 3
         C(J) = 0.0D0
         DO 50 K = 1, 3
   50    C(J) = C(J) + ANI(J,K) * RHS(K)
   60 CONTINUE
      END
C
      BLOCK DATA COUNTS
      COMMON /STATS/ NCALL, NFLOP
      DATA NCALL, NFLOP / 0, 0 /
      END
