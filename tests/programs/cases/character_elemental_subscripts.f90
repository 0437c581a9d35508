program character_elemental_subscripts
  implicit none
  character(len=6) :: w(6), v(6)
  integer :: k(6), j(6)
  logical :: m(6)
  w = (/ 'aa    ', '      ', 'bbbb  ', ' c    ', '      ', 'dddddd' /)
  m = len_trim(w) > 0
  k = 0
  k(1:count(len_trim(w) > 0)) = 1
  write (*, '(6i3)') k
  k = 0
  k(1:count(len_trim(w) > 0)) = len_trim(pack(w, m))
  write (*, '(6i3)') k
  k = 0
  k(1:count(len_trim(w) > 0)) = len_trim(w(1:4)) + index(w(2:5), 'b')
  write (*, '(6i3)') k
  k = 0
  k(maxval(len_trim(adjustl(w))) - 3:6) = len_trim(adjustl(w(1:4)))
  write (*, '(6i3)') k
  v = '-'
  v(1:count(len_trim(w) > 0)) = adjustr(pack(w, len_trim(w) > 0))
  write (*, '(6(a,"|"))') v
  v = '-'
  v(1:count(index(w, 'b') == 0)) = rev(pack(w, index(w, 'b') == 0))
  write (*, '(6(a,"|"))') v
  j = (/ 6, 5, 4, 3, 2, 1 /)
  k = 0
  k(j(1:count(len_trim(w) > 0))) = len_trim(w(1:4)) * 10
  write (*, '(6i3)') k
  k = 0
  where (len_trim(w) > 0) k(7 - maxval(len_trim(w), mask=m):) = len_trim(adjustl(w))
  write (*, '(6i3)') k
contains
  elemental function rev(s) result(r)
    character(len=6), intent(in) :: s
    character(len=6) :: r
    integer :: i
    do i = 1, 6
      r(i:i) = s(7-i:7-i)
    end do
  end function rev
end program character_elemental_subscripts
