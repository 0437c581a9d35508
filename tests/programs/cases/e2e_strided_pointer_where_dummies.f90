module relax
  implicit none
contains
  subroutine damp(v, m, f)
    real, intent(inout) :: v(:,:)
    logical, intent(in) :: m(:,:)
    real, intent(in) :: f
    where (m)
      v = v * f
    elsewhere (v > 10.0)
      v = 10.0
    end where
    v(::2, 2:) = v(::2, 2:) + v(2::2, :size(v,2)-1) * 0 + 1
  end subroutine
  function colsum(v) result(s)
    real, intent(in) :: v(:,:)
    real :: s(size(v,2))
    s = sum(v, dim=1)
  end function
end module
program strided_relax
  use relax
  implicit none
  real, target :: g(8,9)
  real, pointer :: pv(:,:)
  logical :: mk(8,9)
  integer :: i, j
  g = reshape((/ (real(mod(i*7, 23)), i = 1, 72) /), (/ 8, 9 /))
  mk = g < 5.0
  pv => g(2:8:3, 1:9:2)
  call damp(g(1:7:2, 2:9:3), mk(2:8:2, 1:9:3), 0.5)
  write(*,'(8f6.1)') g
  call damp(pv, mk(1:3, 1:5), 2.0)
  write(*,'(5f7.1)') colsum(pv)
  write(*,'(3f7.1)') colsum(transpose(g(1:8:4, 9:1:-4)))
  pv => g(8:1:-2, :)
  where (pv(:, 3:5) > 8.0) pv(:, 1:3) = -pv(:, 3:5)
  write(*,'(8f6.1)') ((g(i,j), i = 1, 8), j = 1, 5)
end program
