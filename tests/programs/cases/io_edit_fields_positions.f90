! Formatted fields at their edges: Iw.m, Bw.m, Ow.m, Zw.m with m above w and
! m = 0 of zero, SP/SS/S, T/TL/TR past the end and back, X and T on input,
! Aw shorter and longer than the item (blank padding of a short record), Lw
! forms, signs and blanks under BN and BZ, and formats in CHARACTER
! variables and arrays with a repeat count made at run time.
program io_edit_fields_positions
  implicit none
  integer :: i, j, k, ios
  logical :: l, m
  character(len=30) :: s
  character(len=3) :: c, e
  character(len=6) :: d
  character(len=12) :: fmt
  character(len=2) :: fa(4)
  character(len=5) :: fb(2,2)
  write (*, '("[",i3.5,"][",i3.0,"][",i0.0,"][",i5.3,"][",i4.3,"]")') 7, 0, 0, -7, -7
  write (*, '("[",b4.0,"][",o3.0,"][",z2.0,"][",b3.6,"]")') 0, 0, 0, 5
  write (*, '("[",b10.9,"][",o8.4,"][",z6.4,"][",z10.9,"]")') -1_1, 8, 255, -2
  write (*, '("[",sp,i5,ss,i5,sp,i5,s,i5,"]")') 3, 3, 0, 3
  write (*, '("[",a,t10,a,tl12,a,tr3,a,"]")') 'abc', 'def', 'XY', 'Z'
  write (*, '(a,t1,a)') 'hello', 'J'
  write (*, '(a,tr5,t3,a)') 'abcdefgh', 'Q'
  write (*, '(a,tl10,a)') 'ab', 'C'
  write (*, '(a,10x,a)') 'tail', '!'
  write (*, '(" before",:,i3)')
  write (*, '(3(i2,:,","))') 1, 2, 3
  write (*, '(3(i2,","))') 1, 2
  fa = (/ '(i', '3,', '"x', '")' /)
  write (*, fa) 7
  fb(1,1) = '(i2,'
  fb(2,1) = 'i3,'
  fb(1,2) = 'i4)'
  fb(2,2) = 'junk'
  write (*, fb) 1, 2, 3
  k = 3
  write (fmt, '("(",i0,"i3)")') k
  write (*, fmt) 1, 2, 3, 4, 5, 6, 7
  k = 0
  write (fmt, '("(",i0,"i3)")') k
  write (*, fmt, iostat=ios) 1
  write (*, '(a,i0)') 'repeat 0: ', ios
  c = 'abcd'
  write (*, '("[",a2,"][",a6,"]")') c, c
  s = 'abcdefgh'
  read (s, '(a2)') c
  write (*, '("[",a,"]")') c
  read (s, '(a6)') c
  write (*, '("[",a,"]")') c
  s = ' .tx   F  T TOAST'
  read (s, '(l4,l4)') l, m
  write (*, *) l, m
  read (s, '(t10,l2,l6)') l, m
  write (*, *) l, m
  read (s, '(t9,l2)', iostat=ios) l
  write (*, '(a,i0)') 'blank L field: ', ios
  s = '12345678'
  read (s, '(i2,2x,i2)') i, j
  write (*, *) i, j
  s = ' 1 2 -3 +4'
  read (s, '(bn,i4,bz,i4)') i, j
  write (*, *) i, j
  read (s, '(bz,i5)') i
  write (*, *) i
  read (s, '(t6,bn,i5)', iostat=ios) i
  write (*, '(a,i0)') 'sign inside: ', ios
  s = '  -   '
  read (s, '(i6)') i
  write (*, *) i
  s = '+'
  read (s, '(i3)') i
  write (*, *) i
  open (10, file='fields.txt', status='replace')
  write (10, '(a)') 'abc'
  write (10, '(a)') 'abcdefgh'
  write (10, '(a)') 'ab'
  write (10, '(a)') '1234567'
  write (10, '(a)') '7'
  rewind (10)
  read (10, '(a5)') c
  write (*, *) '[', c, ']'
  read (10, '(a5,a)') c, d
  write (*, *) '[', c, '][', d, ']'
  read (10, '(a1,5x,a)') c, d
  write (*, *) '[', c, '][', d, ']'
  read (10, '(a2,t1,a4,tl3,a)') c, e, d
  write (*, *) '[', c, '][', e, '][', d, ']'
  read (10, '(t3,tl2,i1,tr1,i2)') i, j
  write (*, *) i, j
  close (10, status='delete')
end program
