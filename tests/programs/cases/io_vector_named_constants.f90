! Output items that are named-constant arrays with vector subscripts:
! each element comes from the constant's static copy.
module io_vector_named_constants_m
  integer, parameter :: tab(3) = (/ 10, 20, 30 /)
end module

program io_vector_named_constants
  use io_vector_named_constants_m
  implicit none
  integer, parameter :: sym(0:1) = (/ 7, 8 /)
  character(len=2), parameter :: cs(0:1) = (/ 'ab', 'cd' /)
  character(len=1), parameter :: dot(0:1) = (/ '.', 'o' /)
  real, parameter :: r(2, 2) = reshape((/ 1.5, 2.5, 3.5, 4.5 /), (/ 2, 2 /))
  integer :: v(3) = (/ 1, 0, 1 /), w(2) = (/ 2, 1 /), g(2, 4)
  integer :: i
  g = reshape((/ 0, 1, 1, 1, 0, 0, 1, 0 /), (/ 2, 4 /))
  write(*, '(10I2)') sym(v)
  write(*, '(10I2)') sym(v(2:3))
  write(*, '(10I2)') sym((/ 1, 1, 0 /))
  write(*, '(10A3)') cs(v)
  write(*, '(10I3)') tab(w + 1), tab(3:1:-1)
  write(*, '(10F5.1)') r(w, 2)
  do i = 1, 2
    write(*, '(A, 4A1)') 'row ', dot(g(i, :))
  end do
  print *, sym(v)
end program
