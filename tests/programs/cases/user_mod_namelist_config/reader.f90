module um_reader
  use um_config, only: run, show_config, steps, nsteps_max => nmax
  implicit none
  private
  public :: read_config, write_config, nsteps_max
contains
  subroutine read_config(file, ios)
    character(len=*), intent(in) :: file
    integer, intent(out) :: ios
    integer, parameter :: u = 61
    open (u, file=file, status='old', action='read', iostat=ios)
    if (ios /= 0) return
    do
       read (u, nml=run, iostat=ios)
       if (ios /= 0) exit
       call show_config('read')
    end do
    close (u)
    if (ios < 0) ios = 0
    if (steps > 1000) ios = 99
  end subroutine read_config
  subroutine write_config(file)
    character(len=*), intent(in) :: file
    integer, parameter :: u = 62
    open (u, file=file, status='replace', delim='apostrophe')
    write (u, nml=run)
    close (u)
  end subroutine write_config
end module um_reader
