program character_work
  implicit none
  character(len=10) :: s, t
  character(len=5) :: arr(4), brr(4)
  integer :: i
  s = 'abcdefghij'
  s(2:6) = s(1:5)
  write (*, '(a)') s
  s = 'abcdefghij'
  s(1:5) = s(3:7)
  write (*, '(a)') s
  t = s(3:) // 'XYZ'
  write (*, '(a, a, a)') '[', t, ']'
  arr = (/ 'one  ', 'two  ', 'three', 'four ' /)
  brr = arr(4:1:-1)
  write (*, '(4(a, "|"))') brr
  arr(2:4) = arr(1:3)
  write (*, '(4(a, "|"))') arr
  arr = arr(:)(2:4) // 'zz'
  write (*, '(4(a, "|"))') arr
  write (*, '(a, 5i2)') 'lens ', len_trim(arr), len(arr(1)(2:3))
  write (*, '(a)') join(brr, '-')
  write (*, '(a, i3)') 'count e ', count_char(join(brr, ''), 'e')
contains
  function join(w, sep) result(r)
    character(len=*), intent(in) :: w(:), sep
    character(len=size(w) * (len(w) + len(sep))) :: r
    integer :: i
    r = ''
    do i = 1, size(w)
      if (i > 1) then
        r = trim(r) // sep // trim(w(i))
      else
        r = trim(w(i))
      end if
    end do
  end function join
  integer function count_char(x, c)
    character(len=*), intent(in) :: x
    character, intent(in) :: c
    integer :: i
    count_char = 0
    do i = 1, len(x)
      if (x(i:i) == c) count_char = count_char + 1
    end do
  end function count_char
end program character_work
