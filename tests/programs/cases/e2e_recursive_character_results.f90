! Recursive functions with CHARACTER results whose lengths are
! expressions (a PURE function, 2**n), an allocatable CHARACTER array
! result built recursively, and concatenations of such results.
module recstr_m
  implicit none
contains
  pure integer function ndig(n)
    integer, intent(in) :: n
    integer :: m
    ndig = 1
    m = abs(n)
    do while (m >= 2)
      m = m / 2
      ndig = ndig + 1
    end do
  end function
  recursive function bin(n) result(s)
    integer, intent(in) :: n
    character(len=ndig(n)) :: s
    if (n < 2) then
      s = achar(iachar('0') + n)
    else
      s = bin(n / 2) // achar(iachar('0') + mod(n, 2))
    end if
  end function
  recursive function hanoi(n, a, b, c) result(moves)
    integer, intent(in) :: n
    character, intent(in) :: a, b, c
    character(len=3 * (2**n - 1)) :: moves
    if (n == 0) then
      return
    end if
    moves = hanoi(n - 1, a, c, b) // a // c // ' ' // hanoi(n - 1, b, a, c)
  end function
  recursive function perms(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s)), allocatable :: r(:)
    character(len=len(s) - 1), allocatable :: sub(:)
    integer :: i, j, n, k
    n = len(s)
    if (n <= 1) then
      allocate(r(1))
      r(1) = s
      return
    end if
    k = 0
    do i = 1, n
      k = k + 1
    end do
    allocate(r(fact(n)))
    k = 0
    do i = 1, n
      allocate(sub(fact(n - 1)))
      sub = perms(s(:i-1) // s(i+1:))
      do j = 1, size(sub)
        k = k + 1
        r(k) = s(i:i) // sub(j)
      end do
      deallocate(sub)
    end do
  end function
  pure recursive integer function fact(n) result(f)
    integer, intent(in) :: n
    if (n <= 1) then
      f = 1
    else
      f = n * fact(n - 1)
    end if
  end function
  function nest(depth) result(s)
    integer, intent(in) :: depth
    character(len=4 * depth + 2) :: s
    integer :: i
    s = '()'
    do i = 1, depth
      s = '[' // trim(s) // ',' // achar(iachar('a') + i - 1) // ']'
    end do
  end function
end module recstr_m

program recstr
  use recstr_m
  implicit none
  integer :: i
  character(len=4), allocatable :: p(:)
  do i = 0, 9, 3
    print '(i4, 1x, a, 1x, i0)', i, bin(i), len(bin(i))
  end do
  print '(a)', bin(1023)
  print '(a)', bin(37) // '|' // bin(5)
  print '(a)', hanoi(3, 'A', 'B', 'C')
  print '(i0)', len(hanoi(5, 'x', 'y', 'z'))
  print '(a)', hanoi(4, 'L', 'M', 'R')
  allocate(p(24))
  p = perms('abcd')
  print '(12(a, 1x))', p
  print '(a, l2)', 'all distinct:', all((/ (count(p == p(i)) == 1, i = 1, 24) /))
  print '(a)', trim(nest(3))
  print '(3a)', '[', nest(0), ']'
end program recstr
