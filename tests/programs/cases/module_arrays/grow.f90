! An external subroutine that fills the module's arrays.
subroutine grow(n)
  use store
  integer, intent(in) :: n
  integer :: i
  do i = 0, 4
    samples(i) = real(i) * 0.5
  end do
  table(2, 3) = n
end subroutine
