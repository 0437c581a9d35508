! Module procedures the program has by USE, named in an internal
! procedure's generic block beside the host's generic of the same name.
program procedure_host_generic
  use printers
  implicit none
  interface put
    module procedure put_integer
  end interface
  call print_all
  call inner
contains
  subroutine inner
    interface put
      module procedure put_text, put_logical
    end interface
    call put('by host')
    call put(.false.)
    call put(7)
  end subroutine inner
end program procedure_host_generic
