module gres
  implicit none
  interface norm
    module procedure norm_elem, norm_vec, norm_mat
  end interface
  interface describe
    module procedure d_int, d_real, d_dble, d_cplx, d_char, d_log, d_int8
  end interface
contains
  elemental real function norm_elem(x)
    real, intent(in) :: x
    norm_elem = abs(x)
  end function norm_elem
  real function norm_vec(v)
    real, intent(in) :: v(:)
    norm_vec = sqrt(sum(v * v))
  end function norm_vec
  real function norm_mat(m)
    real, intent(in) :: m(:, :)
    norm_mat = maxval(sum(abs(m), dim=1))
  end function norm_mat
  character(len=8) function d_int(x)
    integer, intent(in) :: x
    d_int = 'int'
  end function d_int
  character(len=8) function d_int8(x)
    integer(8), intent(in) :: x
    d_int8 = 'int8'
  end function d_int8
  character(len=8) function d_real(x)
    real, intent(in) :: x
    d_real = 'real'
  end function d_real
  character(len=8) function d_dble(x)
    double precision, intent(in) :: x
    d_dble = 'double'
  end function d_dble
  character(len=8) function d_cplx(x)
    complex, intent(in) :: x
    d_cplx = 'complex'
  end function d_cplx
  character(len=8) function d_char(x)
    character(len=*), intent(in) :: x
    d_char = 'char'
  end function d_char
  character(len=8) function d_log(x)
    logical, intent(in) :: x
    d_log = 'logical'
  end function d_log
end module gres
program gp
  use gres
  implicit none
  real :: v(3) = (/ 3.0, -4.0, 12.0 /), m(2, 2) = reshape((/ 1.0, -2.0, 3.0, 4.0 /), (/ 2, 2 /))
  real :: c(2, 3, 2)
  c = -1.5
  write(*,'(f8.3)') norm(-2.5)
  write(*,'(f8.3)') norm(v)
  write(*,'(f8.3)') norm(m)
  write(*,'(12f5.1)') norm(c)
  write(*,'(3f8.3)') norm(v(1:3:2) * 2.0), norm(v(2))
  write(*,'(7(a,1x))') describe(1), describe(1.0), describe(1d0), describe((1.0, 0.0)), describe('x'), &
       describe(.true.), describe(1_8)
  write(*,'(4(a,1x))') describe(2 * 3), describe(2 * 3.0), describe(2 * 3.0d0), describe(int(2.5, 8) + 1)
  write(*,'(3(a,1x))') describe(real(2, kind(1d0))), describe(cmplx(1, 2)), describe(1 > 2)
end program gp
