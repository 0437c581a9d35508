program cmplx_kind_optional
  implicit none
  integer, parameter :: q = selected_real_kind(30)
  call show(1.5_q)
  call show(1.5_q, 2)
  call show_quad(-0.25_q, 8.5_q)
  call show_quad(-0.25_q)
  call show_double(3.0_q, 0.125d0)
  call show_eight(0.75, 5)
  call show_eight(0.75)
contains
  subroutine show(x, y)
    real(q) :: x
    integer, optional :: y
    complex(q) :: z
    z = cmplx(x, y, q)
    write (*, '(l2, 2f10.4)') present(y), real(z), aimag(z)
  end subroutine show
  subroutine show_quad(x, y)
    real(q) :: x
    real(q), optional :: y
    write (*, '(2f10.4)') cmplx(x, y, q)
  end subroutine show_quad
  subroutine show_double(x, y)
    real(q) :: x
    double precision, optional :: y
    write (*, '(2f10.4)') cmplx(x, y, q)
  end subroutine show_double
  subroutine show_eight(x, k)
    real :: x
    integer, optional :: k
    complex(kind(1d0)) :: z
    z = cmplx(x, k, kind(1d0))
    write (*, '(2f10.4)') z
  end subroutine show_eight
end program cmplx_kind_optional
