C     The results of a function and its ENTRY statements are all of
C     assumed length or none is.
      FUNCTION AF(S)
      CHARACTER*(*) AF, S
      CHARACTER*3 AG
      AF = S
      RETURN
      ENTRY AG(S)
      AG = S
      END
