! An external subroutine in a file of its own that stores into the
! module's CHARACTER variables and, through a module procedure, one
! array element.
subroutine relabel(text)
  use tables, only: label, codes, counts, size_of => n, bump
  character(len=*), intent(in) :: text
  label = text
  codes(1) = text(1:3)
  codes(2) = 'xyz'
  call bump(counts, size_of)
end subroutine
