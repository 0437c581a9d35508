module expr_set
  use expr_tree
  implicit none
  type expr_ptr
    type(node), pointer :: p => null()
  end type expr_ptr
contains
  subroutine build(f)
    type(expr_ptr), intent(out) :: f(:)
    ! 3*x^2 + 2*x + 1
    f(1)%p => mk('+', mk('+', mk('*', leaf_c(3.0), mk('^', leaf_x(), leaf_c(2.0))), &
                      mk('*', leaf_c(2.0), leaf_x())), leaf_c(1.0))
    ! sin(x*x)
    f(2)%p => mk('s', mk('*', leaf_x(), leaf_x()))
    ! exp(2*x) / (x + 1)
    f(3)%p => mk('/', mk('e', mk('*', leaf_c(2.0), leaf_x())), mk('+', leaf_x(), leaf_c(1.0)))
    ! (x - 1)^3 * cos(x)
    f(4)%p => mk('*', mk('^', mk('-', leaf_x(), leaf_c(1.0)), leaf_c(3.0)), mk('k', leaf_x()))
  end subroutine build
end module expr_set

program differentiate
  use expr_set
  implicit none
  type(expr_ptr) :: f(4)
  type(node), pointer :: d, d2
  integer :: i, k
  real :: xs(3) = (/ 0.5, 1.0, 2.0 /), h, num
  logical :: ok
  call build(f)
  do i = 1, size(f)
    write (*, '(a,i1,2a)') 'f', i, ' = ', trim(text(f(i)%p))
    d => deriv(f(i)%p)
    k = nodes(d)
    d => simplify(d)
    write (*, '(a,i1,2a)') 'f', i, ''' = ', trim(text(d))
    write (*, '(a,l2)') '  simplified smaller', nodes(d) < k
    ok = .true.
    do k = 1, size(xs)
      h = 1.0e-2
      num = (eval(f(i)%p, xs(k) + h) - eval(f(i)%p, xs(k) - h)) / (2 * h)
      ok = ok .and. abs(num - eval(d, xs(k))) < 2.0e-2 * max(1.0, abs(num))
    end do
    write (*, '(a,l2)') '  matches difference quotient', ok
    d2 => simplify(deriv(d))
    write (*, '(a,f10.4)') '  second derivative at 1:', eval(d2, 1.0)
  end do
  write (*, '(a,i4)') 'nodes in f3', nodes(f(3)%p)
  write (*, '(2a)') 'len of text ', trim(adjustl(text(simplify(deriv(leaf_c(5.0))))))
end program differentiate
