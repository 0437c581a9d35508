C     SORTING ROUTINES OF A SMALL UTILITY LIBRARY: SHELL SORT OF REALS,
C     HEAPSORT OF AN INDEX VECTOR, AND AN INSERTION SORT OF NAMES
C     THROUGH CHARACTER*(*) DUMMIES.  ARRAYS ARE ASSUMED SIZE.
      PROGRAM SORTS
      PARAMETER (N = 12)
      REAL X(N), Y(N)
      INTEGER INDX(N)
      CHARACTER*10 NAMES(7)
      CHARACTER*3 SHORT(5)
      LOGICAL SORTED
      DATA X /3.5, -1.25, 7.0, 0.0, 2.5, 2.5, -8.0, 11.0, 4.75, 1.0,
     1        -1.5, 6.0/
      DATA NAMES /'WILKINSON', 'FORSYTHE', 'MOLER', 'DONGARRA',
     1            'GOLUB', 'HOUSEHOLDER', 'BUNCH'/
      DATA SHORT /'ZED', 'ABE', 'MAX', 'ABC', 'AB'/
      DO 5 I = 1, N
    5 Y(I) = X(I)
      CALL SHELL(Y, N)
      WRITE (6, 900) 'SHELL', (Y(I), I = 1, N)
      WRITE (6, 901) SORTED(Y, N)
      CALL HPSORT(X, INDX, N)
      WRITE (6, 902) (INDX(I), I = 1, N)
      WRITE (6, 900) 'HEAP ', (X(INDX(I)), I = 1, N)
C     SORT ONLY THE MIDDLE OF THE ARRAY: PASS AN ELEMENT AS ITS START
      DO 6 I = 1, N
    6 Y(I) = X(I)
      CALL SHELL(Y(4), 6)
      WRITE (6, 900) 'PART ', (Y(I), I = 1, N)
      CALL NAMSRT(NAMES, 7)
      WRITE (6, 903) (NAMES(I), I = 1, 7)
      CALL NAMSRT(SHORT, 5)
      WRITE (6, 904) (SHORT(I), I = 1, 5)
      STOP
  900 FORMAT (1X, A5, 12F6.2)
  901 FORMAT (1X, 'SORTED: ', L1)
  902 FORMAT (1X, 'INDEX', 12I6)
  903 FORMAT (1X, 4A12)
  904 FORMAT (1X, 5(A, '|'))
      END
C
      SUBROUTINE SHELL(A, N)
      REAL A(*), T
      INTEGER GAP
      GAP = N/2
   10 IF (GAP .LE. 0) RETURN
      DO 30 I = GAP + 1, N
         T = A(I)
         J = I
   20    IF (J .LE. GAP) GO TO 25
         IF (A(J-GAP) .LE. T) GO TO 25
            A(J) = A(J-GAP)
            J = J - GAP
            GO TO 20
   25    A(J) = T
   30 CONTINUE
      GAP = GAP/2
      GO TO 10
      END
C
      LOGICAL FUNCTION SORTED(A, N)
      REAL A(N)
      SORTED = .FALSE.
      DO 10 I = 2, N
         IF (A(I-1) .GT. A(I)) RETURN
   10 CONTINUE
      SORTED = .TRUE.
      END
C
      SUBROUTINE HPSORT(RA, INDX, N)
C     INDIRECT HEAPSORT: RA IS LEFT ALONE, INDX ORDERS IT.
      REAL RA(*), Q
      INTEGER INDX(*), IR, L, INDXT
      DO 11 J = 1, N
   11 INDX(J) = J
      IF (N .LT. 2) RETURN
      L = N/2 + 1
      IR = N
   10 CONTINUE
      IF (L .GT. 1) THEN
         L = L - 1
         INDXT = INDX(L)
         Q = RA(INDXT)
      ELSE
         INDXT = INDX(IR)
         Q = RA(INDXT)
         INDX(IR) = INDX(1)
         IR = IR - 1
         IF (IR .EQ. 1) THEN
            INDX(1) = INDXT
            RETURN
         END IF
      END IF
      I = L
      J = L + L
   20 IF (J .LE. IR) THEN
         IF (J .LT. IR) THEN
            IF (RA(INDX(J)) .LT. RA(INDX(J+1))) J = J + 1
         END IF
         IF (Q .LT. RA(INDX(J))) THEN
            INDX(I) = INDX(J)
            I = J
            J = J + J
         ELSE
            J = IR + 1
         END IF
         GO TO 20
      END IF
      INDX(I) = INDXT
      GO TO 10
      END
C
      SUBROUTINE NAMSRT(NAME, N)
      CHARACTER*(*) NAME(*)
      CHARACTER*20 KEY
      IF (LEN(NAME(1)) .GT. LEN(KEY)) STOP 'NAMSRT: NAMES TOO LONG'
      DO 20 I = 2, N
         KEY = NAME(I)
         DO 10 J = I - 1, 1, -1
            IF (LLE(NAME(J), KEY)) GO TO 15
            NAME(J+1) = NAME(J)
   10    CONTINUE
         J = 0
   15    NAME(J+1) = KEY
   20 CONTINUE
      RETURN
      END
