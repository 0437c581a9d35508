! ELEMENTAL CHARACTER functions whose result length follows the argument, over
! arrays, reversed and substring sections, and inside concatenations.
module char_elementals
  implicit none
contains
  elemental function up(s) result(t)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: t
    integer :: i, c
    t = s
    do i = 1, len(s)
      c = iachar(s(i:i))
      if (c >= 97 .and. c <= 122) t(i:i) = achar(c - 32)
    end do
  end function
  elemental function pad3(s) result(t)
    character(len=*), intent(in) :: s
    character(len=len(s) + 3) :: t
    t = '<' // s // '>'
  end function
  elemental integer function nwords(s)
    character(len=*), intent(in) :: s
    integer :: i
    logical :: inw
    nwords = 0; inw = .false.
    do i = 1, len(s)
      if (s(i:i) /= ' ' .and. .not. inw) nwords = nwords + 1
      inw = s(i:i) /= ' '
    end do
  end function
end module char_elementals
program e2e_elemental_char_results
  use char_elementals
  implicit none
  character(len=9) :: w(4), v(4)
  character(len=12) :: z(4)
  character(len=5) :: sub(2, 2)
  integer :: i
  w = (/ 'hello    ', ' two wds ', 'x y z    ', '         ' /)
  v = up(w)
  print '(4("[",a,"]"))', v
  z = pad3(w)
  print '(4("[",a,"]"))', z
  print '(4i3)', nwords(w), len_trim(adjustl(w))
  v = adjustr(up(w(4:1:-1)))
  print '(4("[",a,"]"))', v
  sub = reshape((/ 'ab cd', 'EF gh', ' i   ', 'jk  l' /), (/ 2, 2 /))
  print '(4("[",a,"]"))', up(sub(2, :)), pad3(sub(:, 1)(2:4))
  print '(4i3)', nwords(sub), index(sub, ' ', back=.true.)
  print '(a)', trim(up(w(1))) // '-' // trim(adjustl(up(w(2)))) // '-' // up(w(3)(1:3))
  print '(2a)', (trim(pad3(w(i)(1:2))), i = 1, 3)
end program e2e_elemental_char_results
