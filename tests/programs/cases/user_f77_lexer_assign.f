      program state
c     table-driven lexer: states x character classes -> next state
      implicit integer (a-z)
      integer trans(4,5), cls, st, i, n, ntok, action
      character*40 text
      character*1 ch
      character*8 tok(20)
      integer tlen(20)
      data ((trans(i,j), j=1,5), i=1,4)
     &  / 2, 3, 1, 4, 1,
     &    2, 2, 1, 4, 1,
     &    4, 3, 1, 4, 1,
     &    1, 1, 1, 1, 1 /
      text = 'ab1 23 x9+  7q;z'
      st = 1
      ntok = 0
      n = len(text)
      assign 500 to action
      do 100 i = 1, n
         ch = text(i:i)
         if (ch .ge. 'a' .and. ch .le. 'z') then
            cls = 1
         else if (ch .ge. '0' .and. ch .le. '9') then
            cls = 2
         else if (ch .eq. ' ') then
            cls = 3
         else if (ch .eq. ';') then
            cls = 5
         else
            cls = 4
         end if
         old = st
         st = trans(st, cls)
         go to (10, 20, 30, 40), st
   10    assign 510 to action
         go to 90
   20    if (old .ne. 2) assign 520 to action
         go to 90
   30    if (old .ne. 3) assign 530 to action
         go to 90
   40    assign 540 to action
   90    go to action, (500, 510, 520, 530, 540)
  500    go to 100
  510    go to 100
  520    ntok = ntok + 1
         tok(ntok) = 'ID'
         tlen(ntok) = i
         assign 500 to action
         go to 100
  530    ntok = ntok + 1
         tok(ntok) = 'NUM'
         tlen(ntok) = i
         assign 500 to action
         go to 100
  540    ntok = ntok + 1
         tok(ntok) = 'OP'
         tlen(ntok) = i
         assign 500 to action
  100 continue
      do 200 i = 1, ntok
  200 write (*, 300) i, tok(i), tlen(i)
  300 format (1x, i2, 1x, a8, i3)
c     computed goto out of range falls through
      k = 7
      go to (210, 220), k
      write (*, *) 'fell through', k
      k = 0
      go to (210, 220) k
      write (*, *) 'fell through', k
      goto 230
  210 write (*, *) 'wrong 210'
  220 write (*, *) 'wrong 220'
  230 assign 300 to ifmt
      write (*, ifmt) 99, 'FMT', 1
      end
