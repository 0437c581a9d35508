! A module of another file that uses the storage and passes it on.
module eqview
  use eqstore
  implicit none
contains
  subroutine change()
    k(1) = k(1) + 100
    r = 1.0
    d = 1.0d0
    word(2) = 'WXYZ'
    wide = (/ 1, 2, 3, 4, 5 /)
    first = first * 10
  end subroutine
end module
