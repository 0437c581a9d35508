C     JACOBI - EIGENVALUES OF THE 5X5 HILBERT MATRIX BY CYCLIC JACOBI
C     ROTATIONS IN DOUBLE PRECISION WITH IMPLICIT TYPING AND COMMON,
C     THEN COMPLEX ARITHMETIC, EQUIVALENCE, DATA, COMPUTED GO TO AND
C     AN ARITHMETIC IF.
      PROGRAM B1
      IMPLICIT DOUBLE PRECISION (A-H,O-Z)
      PARAMETER (N=5)
      DIMENSION A(N,N), V(N,N), D(N)
      COMMON /CNT/ NROT, NSWEEP
      DO 10 I = 1, N
        DO 10 J = 1, N
          A(I,J) = 1.0D0 / DBLE(I + J - 1)
   10 CONTINUE
      CALL JACOBI(A, N, N, D, V)
      WRITE (*, 100) (D(I), I = 1, N)
  100 FORMAT (1X, 5E16.8)
      WRITE (*, 101) NROT, NSWEEP
  101 FORMAT (1X, 'ROTATIONS', I5, ' SWEEPS', I4)
      S = 0.0D0
      DO 20 I = 1, N
        S = S + V(I,1)**2
   20 CONTINUE
      WRITE (*, '(1X,F12.8)') S
      CALL MISC
      END
      SUBROUTINE JACOBI(A, N, NP, D, V)
      IMPLICIT DOUBLE PRECISION (A-H,O-Z)
      DIMENSION A(NP,NP), D(NP), V(NP,NP), B(50), Z(50)
      COMMON /CNT/ NROT, NSWEEP
      DO 12 IP = 1, N
        DO 11 IQ = 1, N
          V(IP,IQ) = 0.0D0
   11   CONTINUE
        V(IP,IP) = 1.0D0
   12 CONTINUE
      DO 13 IP = 1, N
        B(IP) = A(IP,IP)
        D(IP) = B(IP)
        Z(IP) = 0.0D0
   13 CONTINUE
      NROT = 0
      DO 24 I = 1, 50
        NSWEEP = I
        SM = 0.0D0
        DO 15 IP = 1, N-1
          DO 14 IQ = IP+1, N
            SM = SM + DABS(A(IP,IQ))
   14     CONTINUE
   15   CONTINUE
        IF (SM .EQ. 0.0D0) GOTO 99
        IF (I .LT. 4) THEN
          TRESH = 0.2D0*SM/N**2
        ELSE
          TRESH = 0.0D0
        ENDIF
        DO 22 IP = 1, N-1
          DO 21 IQ = IP+1, N
            G = 100.0D0*DABS(A(IP,IQ))
            IF ((I .GT. 4) .AND. (DABS(D(IP))+G .EQ. DABS(D(IP)))
     &         .AND. (DABS(D(IQ))+G .EQ. DABS(D(IQ)))) THEN
              A(IP,IQ) = 0.0D0
            ELSE IF (DABS(A(IP,IQ)) .GT. TRESH) THEN
              H = D(IQ) - D(IP)
              IF (DABS(H)+G .EQ. DABS(H)) THEN
                T = A(IP,IQ)/H
              ELSE
                THETA = 0.5D0*H/A(IP,IQ)
                T = 1.0D0/(DABS(THETA)+DSQRT(1.0D0+THETA**2))
                IF (THETA .LT. 0.0D0) T = -T
              ENDIF
              C = 1.0D0/DSQRT(1.0D0+T**2)
              S = T*C
              TAU = S/(1.0D0+C)
              H = T*A(IP,IQ)
              Z(IP) = Z(IP) - H
              Z(IQ) = Z(IQ) + H
              D(IP) = D(IP) - H
              D(IQ) = D(IQ) + H
              A(IP,IQ) = 0.0D0
              DO 16 J = 1, IP-1
                G = A(J,IP)
                H = A(J,IQ)
                A(J,IP) = G - S*(H+G*TAU)
                A(J,IQ) = H + S*(G-H*TAU)
   16         CONTINUE
              DO 17 J = IP+1, IQ-1
                G = A(IP,J)
                H = A(J,IQ)
                A(IP,J) = G - S*(H+G*TAU)
                A(J,IQ) = H + S*(G-H*TAU)
   17         CONTINUE
              DO 18 J = IQ+1, N
                G = A(IP,J)
                H = A(IQ,J)
                A(IP,J) = G - S*(H+G*TAU)
                A(IQ,J) = H + S*(G-H*TAU)
   18         CONTINUE
              DO 19 J = 1, N
                G = V(J,IP)
                H = V(J,IQ)
                V(J,IP) = G - S*(H+G*TAU)
                V(J,IQ) = H + S*(G-H*TAU)
   19         CONTINUE
              NROT = NROT + 1
            ENDIF
   21     CONTINUE
   22   CONTINUE
        DO 23 IP = 1, N
          B(IP) = B(IP) + Z(IP)
          D(IP) = B(IP)
          Z(IP) = 0.0D0
   23   CONTINUE
   24 CONTINUE
      WRITE (*,*) 'TOO MANY SWEEPS'
   99 RETURN
      END
      SUBROUTINE MISC
      INTEGER IA(4), K
      REAL R(2)
      EQUIVALENCE (IA(3), R(1))
      CHARACTER*6 NAME
      COMPLEX C1, C2
      DATA IA /1, 2, 3, 4/, NAME /'FORTRN'/
      C1 = (1.0, 2.0)
      C2 = C1 * CONJG(C1) + CMPLX(0.5, -1.5)
      WRITE (*, '(1X,2F8.3)') C2
      WRITE (*, '(1X,2F8.3,F8.3)') C1 / C2, CABS(C1)
      R(1) = 1.0
      WRITE (*, '(1X,Z8.8)') IA(3)
      DO 30 K = 1, 4
        GOTO (31, 32, 33), K
        WRITE (*,*) 'FALL', K
        GOTO 30
   31   WRITE (*,*) 'ONE'
        GOTO 30
   32   WRITE (*,*) 'TWO'
        GOTO 30
   33   WRITE (*,*) 'THREE'
   30 CONTINUE
      X = -2.0
      IF (X) 41, 42, 43
   41 WRITE (*,*) 'NEG'
      GOTO 44
   42 WRITE (*,*) 'ZERO'
      GOTO 44
   43 WRITE (*,*) 'POS'
   44 WRITE (*,*) NAME(2:4), LEN(NAME), ICHAR(NAME(1:1))
      END
