module numerals
  implicit none
  character(len=*), parameter :: digits = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ'
contains
  function to_roman(n) result(s)
    integer, intent(in) :: n
    character(len=16) :: s
    integer, parameter :: vals(13) = (/ 1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1 /)
    character(len=2), parameter :: syms(13) = (/ 'M ', 'CM', 'D ', 'CD', 'C ', 'XC', 'L ', 'XL', &
                                                 'X ', 'IX', 'V ', 'IV', 'I ' /)
    integer :: k, m
    s = ''
    m = n
    do k = 1, 13
      do while (m >= vals(k))
        s = trim(s) // trim(syms(k))
        m = m - vals(k)
      end do
    end do
  end function to_roman

  integer function from_roman(s) result(n)
    character(len=*), intent(in) :: s
    integer :: i, v, nxt
    n = 0
    do i = 1, len_trim(s)
      v = value_of(s(i:i))
      nxt = 0
      if (i < len_trim(s)) nxt = value_of(s(i+1:i+1))
      if (v < nxt) then
        n = n - v
      else
        n = n + v
      end if
    end do
  contains
    integer function value_of(c)
      character, intent(in) :: c
      select case (c)
      case ('I'); value_of = 1
      case ('V'); value_of = 5
      case ('X'); value_of = 10
      case ('L'); value_of = 50
      case ('C'); value_of = 100
      case ('D'); value_of = 500
      case ('M'); value_of = 1000
      case default; value_of = 0
      end select
    end function value_of
  end function from_roman

  function to_base(n, b) result(s)
    integer, intent(in) :: n, b
    character(len=40) :: s
    integer :: m, k
    character(len=40) :: rev
    m = abs(n)
    k = 0
    rev = ''
    do
      k = k + 1
      rev(k:k) = digits(mod(m, b) + 1:mod(m, b) + 1)
      m = m / b
      if (m == 0) exit
    end do
    if (n < 0) then
      k = k + 1
      rev(k:k) = '-'
    end if
    s = ''
    do m = 1, k
      s(m:m) = rev(k-m+1:k-m+1)
    end do
  end function to_base

  integer function from_base(s, b, ok) result(n)
    character(len=*), intent(in) :: s
    integer, intent(in) :: b
    logical, intent(out) :: ok
    integer :: i, d
    n = 0
    ok = len_trim(s) > 0
    do i = 1, len_trim(s)
      d = index(digits(1:b), s(i:i)) - 1
      if (d < 0) then
        ok = .false.
        return
      end if
      n = n * b + d
    end do
  end function from_base
end module numerals

program number_bases
  use numerals
  implicit none
  integer :: years(8) = (/ 1, 4, 9, 14, 40, 1994, 2027, 3999 /)
  integer :: i, b, n, m
  character(len=16) :: r
  character(len=40) :: text
  logical :: ok
  integer :: bz(3)
  data bz / z'7FFF', b'101', o'17' /
  do i = 1, size(years)
    r = to_roman(years(i))
    write(*,'(i5,1x,a12,i6)') years(i), r, from_roman(r)
  end do
  write(*,'(a,l2)') 'all round trip:', all((/ (from_roman(to_roman(i)) == i, i = 1, 3999) /))
  do b = 2, 36, 7
    write(*,'(a,i2,3(1x,a))') 'base', b, trim(to_base(255, b)), trim(to_base(-1000, b)), trim(to_base(0, b))
  end do
  n = 48879
  write(text, '(b0)') n
  write(*,'(2a)') 'B0 ', trim(text)
  write(text, '(o0,1x,z0)') n, n
  write(*,'(2a)') 'O0 Z0 ', trim(text)
  write(*,'(a,l2)') 'agree:', trim(to_base(n, 16)) == 'BEEF'
  text = '1011111011101111'
  read(text, '(b16)') m
  write(*,'(a,i0)') 'read b16 ', m
  text = '137357'
  read(text, '(o6)') m
  write(*,'(a,i0)') 'read o6 ', m
  text = 'beef'
  read(text, '(z4)') m
  write(*,'(a,i0)') 'read z4 ', m
  m = from_base('ZZ', 36, ok)
  write(*,'(a,i0,l2)') 'ZZ base 36 ', m, ok
  m = from_base('12a', 10, ok)
  write(*,'(a,l2)') '12a base 10 ok:', ok
  write(*,'(a,i0)') 'boz data ', sum(bz)
end program number_bases
