! Substrings of an assumed-length dummy with run-time bounds stored into
! elements of fixed length: the length is computed once and read by the
! copy (start past end + 1, a zero length, the whole and a part).
subroutine tok(line, toks, i, j)
  character(len=*) :: line
  character(len=16) :: toks(4)
  integer :: i, j
  toks(2) = line(2:i)
  toks(3) = line(j:i)
  toks(4) = line(j:i) // line(2:i)
end subroutine

program substring_length_into_element
  implicit none
  character(len=16) :: toks(4)
  integer :: ends(6) = (/ -3, 0, 1, 2, 5, 8 /)
  integer :: starts(6) = (/ 4, 9, 1, 2, 3, 7 /)
  integer :: k
  do k = 1, 6
    toks = '----------------'
    call tok('abcdefgh', toks, ends(k), starts(k))
    print '(i3,i3,4(1x,a))', ends(k), starts(k), '[' // toks(2) // ']', '[' // toks(3) // ']', &
         '[' // toks(4) // ']', '[' // toks(1)(1:4) // ']'
  end do
end program
