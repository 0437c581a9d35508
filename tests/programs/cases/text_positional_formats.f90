program positional_formats
  implicit none
  character(len=30) :: rec
  character(len=60) :: recs(3)
  character(len=6) :: words(4) = (/ 'one   ', 'three ', 'five  ', 'seven ' /)
  integer :: i, n, ios
  real :: x
  ! trailing X and T positions do not lengthen a record
  write(rec, '(A,5X)') 'ab'
  write(*,'("[",A,"]")') rec
  write(*,'(A,5X)') 'ab'
  write(*,'(A,T20)') 'cd'
  write(*,'(A,TR4,A)') 'ef', 'gh'
  write(*,'(T5,A,T1,A,T3,A)') 'WXYZ', '12', '#'
  write(*,'(A,TL10,A)') 'abc', 'Z'
  write(*,'(10X,A,T3,I2)') 'far', 42
  write(*,'("x",T1,"y")')
  ! nested groups, repeat counts and reversion
  write(*,'(I2,2(I3,3(I1)))') (i, i = 1, 9)
  write(*,'(I2,2(I3,3(I1)))') (i, i = 1, 11)
  write(*,'(SP,I3,2(I3,SS,I3))') 1, 2, 3, 4, 5, 6, 7
  write(*,'(2P,F8.2,(E11.3))') 1.5, 2.5, 3.5
  write(*,'(''quote '',A,'' here'')') 'x'
  write(*,"('it''s',1X,A)") "dq""s"
  ! implied DO with concatenation of run-time lengths
  n = 4
  write(*,'(20A)') (trim(words(i)) // ',', i = 1, n)
  write(*,'(A)') (words(i)(1:len_trim(words(i))-1), i = n, 1, -1)
  ! list-directed write into a character array, values compared only
  recs = 'unwritten'
  write(recs, *) 'abc', 42, 1.5
  read(recs(1), *) words(1), i, x
  write(*,'(A,I3,F5.1,2(1X,A))') trim(words(1)), i, x, trim(recs(2)), trim(recs(3))
  write(rec, *, iostat=ios) 'a fairly long string', 123456789, 1.0d10
  write(*,'(A,L1)') 'long list write fails or wraps: ', ios /= 0 .or. len_trim(rec) > 0
  ! input positioning
  rec = 'abcdefghij1234567890'
  read(rec, '(T11,I3,TL6,A2,TR5,I2)') i, words(1)(1:2), n
  write(*,'(I4,1X,A2,I3)') i, words(1)(1:2), n
  read(rec, '(5X,A3,T1,A2)') words(2), words(3)
  write(*,'(A,"|",A)') trim(words(2)), trim(words(3))
  read(rec, '(10X,F5.2)') x
  write(*,'(F8.2)') x
  read(rec, '(10X,BZ,F10.0)') x
  write(*,'(ES12.5)') x
end program positional_formats
