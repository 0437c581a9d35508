module tid_right
  use tid_base, only: rp => pt, showpt
contains
  subroutine showr(p)
    type(rp), intent(in) :: p
    call showpt(p)
  end subroutine
end module
