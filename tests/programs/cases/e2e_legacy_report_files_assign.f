C     Report generator: formats, files, ASSIGN, triangular DATA
      PROGRAM REPORT
      DIMENSION T(4,4), X(6)
      INTEGER K(5), KTRI(10)
      CHARACTER*16 CBUF, REC*20
      DOUBLE PRECISION DX
      LOGICAL EX
      DATA ((T(I,J), J = I, 4), I = 1, 4) / 10*1.0 /
      DATA ((T(I,J), J = 1, I-1), I = 2, 4) / 6*-2.0 /
      DATA X / 1.0, -2.5, 3.25E3, 0.000123, -9.87654E-5, 12345.678 /
      DATA K / 3, 0, -7, 12345, -1 /
      DATA KTRI / 10*0 /
      SQ(A, B) = A*A + B*B
      HYP(A, B) = SQRT(SQ(A, B))
      WRITE (6, 100) ((T(I,J), J = 1, 4), I = 1, 4)
  100 FORMAT (4(1X, 4F5.1 /))
      WRITE (6, 101) (X(I), I = 1, 6)
  101 FORMAT (1X, 3E13.4 / 1X, 1P3E13.4)
      WRITE (6, 102) (X(I), I = 1, 6)
  102 FORMAT (1X, 6G11.4)
      WRITE (6, 103) K
  103 FORMAT (1X, I4, I4.3, SP, I5, S, I7, 1X, I2)
      WRITE (6, 104) HYP(3.0, 4.0), SQ(1.5, 2.0)
  104 FORMAT (1X, 'HYP=', F6.2, T20, 'SQ=', F6.2, TL12, '|')
      DX = 1.0D0 / 3.0D0
      WRITE (6, 105) DX, DX, -DX
  105 FORMAT (1X, D15.8, 1X, E12.4E3, 1X, F10.6)
      ASSIGN 106 TO IFMT
      WRITE (6, IFMT) 'ASSIGNED', 42
  106 FORMAT (1X, A, ':', I3)
      ASSIGN 20 TO JUMP
      GO TO JUMP, (10, 20)
   10 WRITE (6, *) 'WRONG'
   20 CONTINUE
      WRITE (CBUF, '(I5, F8.3)') 17, 2.5
      READ (CBUF, '(I2, 3X, F8.3)') N, Y
      WRITE (6, 107) CBUF, N, Y
  107 FORMAT (1X, '[', A, ']', I4, F8.3)
      READ (CBUF, '(BZ, I5)') N
      WRITE (6, '(1X,I6)') N
      OPEN (UNIT = 11, FILE = 'rep.dat', STATUS = 'UNKNOWN',
     &      FORM = 'FORMATTED')
      DO 30 I = 1, 5
         WRITE (11, '(I3, 1X, A5, F7.2)') I, 'ROW' // CHAR(48 + I),
     &          I * 1.25
   30 CONTINUE
      REWIND 11
      S = 0.0
      NR = 0
   40 READ (11, '(I3, 1X, A5, F7.2)', END = 50) I, REC(1:5), V
      NR = NR + 1
      S = S + V
      IF (I .EQ. 3) WRITE (6, '(1X, A)') REC(1:5)
      GO TO 40
   50 CONTINUE
      WRITE (6, '(1X, I2, F8.2)') NR, S
      BACKSPACE 11
      BACKSPACE 11
      READ (11, '(I3)') LAST
      WRITE (6, *) 'LAST', LAST
      CLOSE (11, STATUS = 'DELETE')
      INQUIRE (FILE = 'rep.dat', EXIST = EX)
      WRITE (6, *) 'EXISTS', EX
      OPEN (12, FILE = 'dir.dat', ACCESS = 'DIRECT',
     &      RECL = 20, FORM = 'FORMATTED', STATUS = 'REPLACE')
      DO 60 I = 4, 1, -1
         WRITE (12, '(A, I4)', REC = I) 'REC', I * I
   60 CONTINUE
      READ (12, '(A3, I4)', REC = 3) REC(1:3), M
      WRITE (6, *) REC(1:3), M
      CLOSE (12, STATUS = 'DELETE')
      READ (5, *) A, B, N, CBUF
      READ (5, *) (X(I), I = 1, 6)
      WRITE (6, '(1X, 2F8.3, I5, 1X, A)') A, B, N, CBUF
      WRITE (6, '(1X, 6F9.3)') X
      READ (5, 108) N, M, Y
  108 FORMAT (2I3, F6.2)
      WRITE (6, '(1X, 2I5, F9.4)') N, M, Y
      DO 70 I = 1, 10
         KTRI(MOD(I * 3, 10) + 1) = I
   70 CONTINUE
      WRITE (6, '(1X, 10I3)') KTRI
      WRITE (6, 109) MOD(-7, 3), ISIGN(5, -2), IDIM(3, 7), NINT(2.5),
     &   NINT(-2.5), INT(-3.7), IFIX(3.9), IDNINT(4.5D0)
  109 FORMAT (1X, 8I4)
      WRITE (6, '(1X,5F7.2)') AINT(-2.7), ANINT(-2.5), AMOD(7.5, 2.0),
     &   SIGN(1.5, -0.0), DIM(2.0, 5.0)
      WRITE (6, 110) 1, 2, 3
  110 FORMAT (1X, I2, :, ' AND ', I2, :, ' AND ', I2, :, ' END')
      END
