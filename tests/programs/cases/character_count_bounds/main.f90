program ccbounds
  use mccount
  implicit none
  interface
    function outer(w, n) result(r)
      character(len=*), intent(in) :: w(:)
      integer, intent(in) :: n
      integer :: r(count(len_trim(w) >= n))
    end function
  end interface
  character(len=5) :: w(5)
  character(len=3) :: s(3)
  w = (/ 'ab   ', '     ', 'xyz  ', ' q   ', '     ' /)
  s = (/ 'abc', 'd  ', '   ' /)
  print *, size(nonblank(w)), nonblank(w)
  print *, size(nonblank(w(1:2))), size(nonblank(w(5:1:-2))), size(nonblank(w(2:1)))
  print *, size(filled(w)), len(filled(w)), '[', filled(w(3:5)), ']'
  print *, lbound(atleast(w, 2)), ubound(atleast(w, 2)), atleast(w, 2)
  print *, size(atleast(w, 9)), size(atleast(w(1:4:3), 0))
  print *, size(fixed(s)), fixed(s)
  print *, size(inner(w)), inner(w(3:4)), size(outer(w, 2)), outer(w(2:3), 1)
  print *, size(parts(w, 2, 3)), parts(w(1:5:2), 1, 1), size(parts(w(4:1:-1), 4, 5))
  call autos(w, 1)
  call autos(s, 3)
contains
  function filled(w) result(r)
    character(len=*), intent(in) :: w(:)
    character(len=len(w)) :: r(count(w /= ' '))
    r = pack(w, w /= ' ')
  end function
  function inner(w) result(r)
    character(len=*), intent(in) :: w(:)
    integer :: r(count(len_trim(w) > 0))
    r = pack(len_trim(w), len_trim(w) > 0)
  end function
  function parts(w, i, j) result(r)
    character(len=*), intent(in) :: w(:)
    integer, intent(in) :: i, j
    integer :: r(count(w(:)(i:j) /= ' '))
    r = j - i
  end function
  subroutine autos(w, n)
    character(len=*), intent(in) :: w(:)
    integer, intent(in) :: n
    integer :: a(count(len_trim(w) >= n))
    a = 1
    print *, size(a), sum(a)
  end subroutine
end program
