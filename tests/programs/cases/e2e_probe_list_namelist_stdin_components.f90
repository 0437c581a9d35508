module probe_data
  implicit none
  integer, parameter :: dp = kind(1d0)
  type probe
    character(len=16) :: name = 'unnamed'
    complex(dp) :: z = (0.0_dp, 0.0_dp)
    logical :: active = .false.
    integer :: counts(3) = -1
  end type probe
  type(probe), save :: last
  real(dp) :: gain = 1.0_dp
  integer :: mode = 0
  namelist /settings/ gain, mode, last
end module probe_data

program probe_input
  use probe_data
  implicit none
  type(probe) :: p(4)
  character(len=10) :: cmd
  integer :: ios, i, nrec
  real(dp) :: mag
  nrec = 0
  do i = 1, size(p)
    read (*, *, iostat=ios) cmd, p(i)%name, p(i)%z, p(i)%active, p(i)%counts
    if (ios /= 0) then
      write (*, '(a,i2,a,i3)') 'record', i, ' read status', ios
      exit
    end if
    nrec = nrec + 1
    write (*, '(a,1x,a,1x,a,2f8.3,l2,3i4)') trim(cmd), '[' // trim(p(i)%name) // ']', &
        ' z=', p(i)%z, p(i)%active, p(i)%counts
  end do
  read (*, nml=settings, iostat=ios)
  write (*, '(a,i3)') 'namelist status', ios
  write (*, '(a,f8.3,i3,1x,a,2f7.2,l2,3i4)') 'settings', gain, mode, trim(last%name), last%z, last%active, last%counts
  mag = 0
  do i = 1, nrec
    mag = max(mag, abs(p(i)%z) * gain)
  end do
  write (*, '(a,f10.4)') 'max |z|*gain', mag
  write (*, '(a,i2)') 'active', count(p(1:nrec)%active)
  read (*, *, iostat=ios) cmd
  write (*, '(a,l2)') 'end reached', ios < 0
end program probe_input
