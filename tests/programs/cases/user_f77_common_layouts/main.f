      PROGRAM BDMAIN
      COMMON /TXT/ MSG(4), NMSG
      COMMON /VALS/ X(4)
      COMMON Z(3)
      INTEGER MSG, NMSG
      CHARACTER*16 CMSG
      INTEGER IMSG(4)
      EQUIVALENCE (CMSG, IMSG)
      DO 10 I = 1, 4
   10 IMSG(I) = MSG(I)
      WRITE (*, *) NMSG, '[', CMSG, ']'
      WRITE (*, '(1X,2F8.3)') X(3), X(4)
      Z(1) = 1.5
      Z(2) = 2.5
      Z(3) = 3.5
      CALL SHOW
      WRITE (*, '(1X,5F8.3)') X(3), X(4), Z
      END
