! Elemental user functions called once per element in loops before the
! statement: COMPLEX results of derived-type arguments and of CHARACTER
! arguments of a run-time length, CHARACTER arrays of a run-time length
! through vector subscripts (in FORALL too, substrings of a run-time
! length outside it), and such references as array constructor items
! (printed, assigned and passed).
module elemental_loop_functions
  implicit none
  type point
    real :: x, y
  end type
contains
  elemental complex function as_complex(p)
    type(point), intent(in) :: p
    as_complex = cmplx(p%x, p%y)
  end function
  elemental complex(kind=8) function lengths(s)
    character(len=*), intent(in) :: s
    lengths = cmplx(len(s), len_trim(s), kind=8)
  end function
  elemental function up(s)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: up
    integer :: j
    up = s
    do j = 1, len(s)
      if (s(j:j) >= 'a' .and. s(j:j) <= 'z') up(j:j) = achar(iachar(s(j:j)) - 32)
    end do
  end function
  subroutine show(a)
    complex, intent(in) :: a(:)
    print '(8f5.1)', a
  end subroutine
  subroutine run_time_length(c, g)
    character(len=*), intent(in) :: c(:), g(:,:)
    character(len=len(c)) :: o(3), t(2,3)
    integer :: v(3), k
    v = (/ 3, 1, 2 /)
    print '(3(1x,a))', up(c(v))
    print '(3(1x,a))', up(g(2,v))
    o = up(c(v(3:1:-1)))
    print '(3(1x,a))', o
    print '(3(1x,a))', up(c(v)) // c
    print '(2f6.1)', lengths(c(v))
    print '(l2)', all(up(c(v)) == up(c((/ 3, 1, 2 /))))
    k = 2
    print '(6(1x,a))', up(c(v)(1:k)), up(c(v)(k:3))
    do k = 0, 3
      print '(3a)', up(c(v)(1:k)) // '.'
    end do
    forall (k = 1:2) t(k,:) = up(g(3-k,v))
    print '(6(1x,a))', t
    print '(i3)', len(up(c // 'x'))
    print '(3(1x,a))', up(c // 'x')
  end subroutine
end module

program elemental_loop_values
  use elemental_loop_functions
  implicit none
  type(point) :: p(4)
  complex :: z(4)
  complex(kind=8) :: w(3)
  character(len=3) :: c(3), g(2,3)
  integer :: v(3), k
  p = (/ point(1., 2.), point(3., 4.), point(5., 6.), point(7., 8.) /)
  v = (/ 4, 1, 3 /)
  z = as_complex(p)
  print '(8f5.1)', z
  z = as_complex(p(4:1:-1)) * (0., 1.) + 1.
  print '(8f5.1)', z
  print '(6f5.1)', as_complex(p(v))
  print '(10f5.1)', (/ as_complex(p), (9., 9.) /)
  print '(4f5.1)', (/ (as_complex(p(k:k+1)), k = 1, 3, 2) /)
  z(1:4) = (/ (as_complex(p(k:k+1)), k = 3, 1, -2) /)
  print '(8f5.1)', z
  call show((/ (as_complex(p(k:k+1)), k = 1, 3, 2) /))
  z = 0
  forall (k = 1:2) z(2*k-1:2*k) = conjg(as_complex(p(3-k:4-k)))
  print '(8f5.1)', z
  print '(f5.1)', sum(real(as_complex(p)))
  c = (/ 'ab ', 'abc', 'a  ' /)
  w = lengths(c(:)(1:2))
  print '(6f5.1)', w
  w = lengths(c(v(3:1:-1) - (/ 0, 0, 2 /)))
  print '(6f5.1)', w
  c = (/ 'abc', 'dEf', 'ghi' /)
  g = reshape((/ 'ab1', 'cd2', 'ef3', 'gh4', 'ij5', 'kl6' /), (/ 2, 3 /))
  call run_time_length(c, g)
end program
