! A whole OPTIONAL assumed-shape dummy passed on to an explicit-shape or
! assumed-size dummy: present, a contiguous copy given back; absent, the
! callee sees it absent.
module optional_strided_m
contains
  subroutine bump(n, a)
    integer :: n
    real, optional :: a(n)
    if (present(a)) then
      print '(a,8f5.0)', ' in:', a
      a = a + 100.
    else
      print '(a)', ' absent'
    end if
  end subroutine
  subroutine label(n, c)
    integer :: n
    character(len=*), optional :: c(*)
    integer :: i
    if (present(c)) then
      print '(a,4(1x,a))', ' in:', c(1:n)
      do i = 1, n
        c(i)(1:1) = '*'
      end do
    else
      print '(a)', ' absent'
    end if
  end subroutine
  subroutine pass(x, y)
    real, optional :: x(:)
    character(len=*), optional :: y(:, :)
    call bump(size(x), x)
    call bump(0, x)
    if (present(y)) then
      call label(size(y), y)
    else
      call label(0, y)
    end if
  end subroutine
  subroutine pass_only(n, x)
    integer :: n
    real, optional :: x(:)
    call bump(n, x)
  end subroutine
end module

program optional_strided_dummies
  use optional_strided_m
  real :: r(8)
  character(len=2) :: s(3, 2)
  integer :: i
  r = (/ (real(i), i = 1, 8) /)
  s = reshape((/ 'a1', 'b1', 'c1', 'a2', 'b2', 'c2' /), (/ 3, 2 /))
  call pass(r(1:8:2), s(1:3:2, :))
  print '(8f5.0)', r
  print '(6(1x,a))', s
  call pass(r(2:5))
  print '(8f5.0)', r
  call pass_only(0)
  call pass_only(3, r(8:1:-3))
  print '(8f5.0)', r
end program
