C     FIXED-FORM LEGACY PROGRAM: COMMON, EQUIVALENCE, DATA, ENTRY,
C     COMPUTED GOTO, ARITHMETIC IF, STATEMENT FUNCTIONS
      PROGRAM LEGACY
      IMPLICIT DOUBLE PRECISION (A-H,O-Z)
      COMMON /STATS/ N, SUM, SUMSQ
      COMMON /BUF/ IBUF(8)
      DIMENSION X(10)
      INTEGER IW(2)
      REAL*4 R4(2)
      DOUBLE PRECISION DW
      EQUIVALENCE (DW, IW(1)), (R4(1), IW(1))
      CHARACTER*6 LABELS(3)
      DATA X /1.0D0, 2.0D0, 3.5D0, 4.0D0, 6*0.5D0/
      DATA LABELS /'ALPHA ', 'BETA  ', 'GAMMA '/
      DATA IBUF /8*0/
      SQ(T) = T*T
      CALL INIT
      DO 10 I = 1, 10
         CALL ADDV(X(I))
   10 CONTINUE
      CALL REPORT
      DO 20 K = 1, 4
         GO TO (21, 22, 23), K
         WRITE(*,'(A,I2)') 'DEFAULT ', K
         GO TO 20
   21    WRITE(*,'(A,A)') 'ONE ', LABELS(1)
         GO TO 20
   22    WRITE(*,'(A,A)') 'TWO ', LABELS(2)
         GO TO 20
   23    WRITE(*,'(A,A)') 'THREE ', LABELS(3)
   20 CONTINUE
      DO 30 I = -1, 1
         IF (I) 31, 32, 33
   31    WRITE(*,*) 'NEG'
         GO TO 30
   32    WRITE(*,*) 'ZERO'
         GO TO 30
   33    WRITE(*,*) 'POS'
   30 CONTINUE
      IW(1) = 0
      IW(2) = 0
      R4(1) = 1.0
      WRITE(*,'(A,Z8.8)') 'BITS ', IW(1)
      DW = 1.0D0
      WRITE(*,'(A,Z8.8,1X,Z8.8)') 'DBITS ', IW(1), IW(2)
      WRITE(*,'(A,F10.4)') 'SQ ', SQ(3.0D0) + SQ(X(3))
      CALL RESET
      WRITE(*,'(A,I3,F8.3)') 'AFTER RESET ', N, SUM
      CALL FILL(IBUF, 8)
      WRITE(*,'(8I4)') IBUF
      ASSIGN 40 TO LBL
      GO TO LBL
      WRITE(*,*) 'SKIPPED'
   40 WRITE(*,'(A)') 'ASSIGNED GOTO OK'
      J = 0
   50 J = J + 1
      IF (J .LT. 5) GO TO 50
      WRITE(*,'(A,I3)') 'J=', J
      END

      SUBROUTINE INIT
      IMPLICIT DOUBLE PRECISION (A-H,O-Z)
      COMMON /STATS/ N, SUM, SUMSQ
      N = 0
      SUM = 0.0D0
      SUMSQ = 0.0D0
      RETURN
      ENTRY RESET
      N = -1
      SUM = -1.0D0
      RETURN
      END

      SUBROUTINE ADDV(V)
      IMPLICIT DOUBLE PRECISION (A-H,O-Z)
      COMMON /STATS/ N, SUM, SUMSQ
      N = N + 1
      SUM = SUM + V
      SUMSQ = SUMSQ + V*V
      END

      SUBROUTINE REPORT
      IMPLICIT DOUBLE PRECISION (A-H,O-Z)
      COMMON /STATS/ N, S, SS
      AVG = S / N
      VAR = SS / N - AVG**2
      WRITE(*,100) N, S, AVG, VAR
  100 FORMAT(' N=',I3,' SUM=',F8.3,' AVG=',F8.4,' VAR=',F9.5)
      END

      SUBROUTINE FILL(IB, M)
      DIMENSION IB(M)
      DO 10 I = 1, M
         IB(I) = I*I - 3*I
   10 CONTINUE
      END
